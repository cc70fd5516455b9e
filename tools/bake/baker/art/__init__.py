"""Vector art: SVG, the picture set and plain shapes become drawings, and drawings become meshes or pixels."""
