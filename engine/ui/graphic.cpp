/*
 * Turns graphics into triangles and hands them to the renderer. DrawOnCanvas empties the graphic's
 * own buffer, lets PopulateMesh refill it and draws the result with the object's matrix. Image
 * replaces the plain rectangle by its sprite's mesh. Toggle draws nothing itself: it keeps a flag
 * and enables or disables another graphic to match.
 */
#include "engine/ui/graphic.h"

namespace Engine {

void VertexBuffer::Clear() {
    positions.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
}

void VertexBuffer::AddVertex(Vector3 position, Color32 color, Vector2 uv) {
    positions.push_back(position);
    colors.push_back(color);
    uvs.push_back(uv);
}

void VertexBuffer::AddQuad(Rect area, Color32 color, Rect uvArea) {
    // Counts what is there already, so that several quads can share a buffer: with 4 vertices
    // present the triangles are 4, 5, 6 and 6, 7, 4.
    const int first = static_cast<int>(positions.size());
    for (const Vector2 corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        AddVertex(area.NormalizedToPoint(corner), color, uvArea.NormalizedToPoint(corner));
    }
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void Graphic::Describe(Type<Graphic>& type) {
    type.Field("color", &Graphic::color)
        .Field("material", &Graphic::material)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::DrawOnCanvas() {
    const std::shared_ptr<Material> chosen = MaterialForRendering();
    vertices_.Clear();
    PopulateMesh(vertices_);
    Draw::Triangles({vertices_.positions, vertices_.indices, vertices_.colors, vertices_.uvs},
                    transform->LocalToWorld(), chosen ? *chosen : *Material::DefaultForSprites(),
                    {.mainTexture = MainTexture()});
}

void Image::Describe(Type<Image>& type) { type.Base<Graphic>().Field("sprite", &Image::sprite); }

Texture* Image::MainTexture() { return sprite ? sprite->GetTexture().get() : nullptr; }

void Image::PopulateMesh(VertexBuffer& vertices) {
    if (!sprite) return Graphic::PopulateMesh(vertices);
    const Mesh& mesh = sprite->GetMesh();
    // A vertex keeps its relative place: x 0 in bounds from -1 to 1 is 0.5, which becomes 100 in a
    // rectangle from 0 to 200.
    const Rect from = mesh.GetBounds().ToRect(), to = LocalRect();
    for (std::size_t index = 0; index < mesh.Vertices().size(); ++index) {
        const Color own = index < mesh.Colors().size() ? Color(mesh.Colors()[index]) : Color::White();
        vertices.AddVertex(to.NormalizedToPoint(from.PointToNormalized(mesh.Vertices()[index].XY())), own * color,
                           index < mesh.Uvs().size() ? mesh.Uvs()[index] : Vector2());
    }
    // Replaces the indices and adds no offset, which holds because the buffer starts empty.
    vertices.indices.assign(mesh.Triangles().begin(), mesh.Triangles().end());
}

void Toggle::Describe(Type<Toggle>& type) {
    type.Field("isOn", &Toggle::isOn_).Field("interactable", &Toggle::interactable).Field("graphic", &Toggle::graphic);
}

void Toggle::SetIsOn(bool on) {
    // Setting the value it already has raises no event.
    if (std::exchange(isOn_, on) == on) return;
    ShowState();
    valueChanged(on);
}

void Toggle::OnUiPointerClick(const PointerEvent&) {
    if (interactable) SetIsOn(!isOn_);
}

void Toggle::ShowState() const {
    if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace Engine
