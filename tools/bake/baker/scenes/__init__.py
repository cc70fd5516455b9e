"""The source language of scenes, templates and the other JSON assets. docs/content.md describes it."""
