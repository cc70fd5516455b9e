/*
 * Makes sprites from part of a texture, a whole texture, a mesh or JSON. Whatever the source, the
 * result holds a mesh whose origin is the pivot. JSON is read into a plain struct and checked,
 * then goes through the same factories as code does.
 */
#include "engine/render/sprite.h"

#include "engine/base/reflection.h"

namespace Engine {
namespace {

struct SpriteFile {
    std::string name;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Mesh> mesh;
    std::optional<Rect> rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
    Vector4 border;

    static void Describe(Type<SpriteFile>& type) {
        type.Field("name", &SpriteFile::name)
            .Field("texture", &SpriteFile::texture)
            .Field("mesh", &SpriteFile::mesh)
            .Field("rect", &SpriteFile::rect)
            .Field("pivot", &SpriteFile::pivot)
            .Field("pixelsPerUnit", &SpriteFile::pixelsPerUnit)
            .Field("border", &SpriteFile::border);
    }
};

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect area, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) throw ArgumentError("A sprite needs a texture");
    // Written as a negation so that NaN is refused too.
    if (!(pixelsPerUnit > 0)) throw ArgumentError("A sprite needs more than 0 pixels a unit");

    auto sprite = std::make_shared<Sprite>();
    sprite->area_ = area;
    // From a share of the area to pixels. An area of 20 x 10 with pivot (0, 1) at 2 pixels a unit
    // gives a pivot of (0, 10) and a quad from (0, -5), 10 x 5 units large.
    sprite->pivot_ = pivot * area.Size();
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    const auto quad = Mesh::Quad({-sprite->pivot_ / pixelsPerUnit, area.Size() / pixelsPerUnit});
    std::vector<Vector2> uvs = quad->Uvs();
    // Moves the quad's 0..1 into the area's part of the texture: x = 20 of 40 pixels becomes 0.5.
    for (Vector2& uv : uvs) uv = (area.Min() + uv * area.Size()) / texture->Size();
    quad->SetUvs(std::move(uvs));
    sprite->mesh_ = quad;
    sprite->texture_ = std::move(texture);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // A null texture gets an empty area here, so that the call below throws its usual error.
    const Rect whole({}, texture ? texture->Size() : Vector2());
    return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::FromMesh(std::shared_ptr<const Mesh> mesh) {
    if (!mesh) throw ArgumentError("A sprite needs a mesh");
    auto sprite = std::make_shared<Sprite>();
    sprite->area_ = {{}, mesh->GetBounds().Size().XY()};
    // A mesh whose lowest corner is (-1, -2) has its pivot at (1, 2) from that corner.
    sprite->pivot_ = -mesh->GetBounds().Min().XY();
    sprite->mesh_ = std::move(mesh);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromJson(const Json& json, ReadContext& context) {
    SpriteFile file;
    ReadValue(file, json, context);
    // Equal answers mean both or neither, and both cases fail.
    if (!file.texture == !file.mesh) context.Fail("a sprite has either a texture or a mesh");
    if (!(file.pixelsPerUnit > 0)) context.Fail("pixelsPerUnit must be above 0");

    // A mesh ignores the file's rect and pivot, and its `pixelsPerUnit` too, though that was
    // checked above.
    const auto sprite = file.mesh ? FromMesh(file.mesh)
                                  : Create(file.texture, file.rect.value_or(Rect({}, file.texture->Size())), file.pivot,
                                           file.pixelsPerUnit);
    sprite->name = file.name;
    sprite->border = file.border;
    return sprite;
}

std::vector<Vector2> Sprite::Vertices() const {
    std::vector<Vector2> vertices;
    for (const Vector3 vertex : mesh_->Vertices()) vertices.push_back(vertex.XY());
    return vertices;
}

}  // namespace Engine
