#pragma once
// Materials: a kernel (the C++ function that does a full-screen pass) and
// its named parameters (textures, colours, floats, 4-vectors), addressed by
// the ids of ShaderProperty. A copy of a material is an instance: the same
// kernel and the parameters as they were, changed independently afterwards.
//
//   static const int Tint = Shader::PropertyToID("_Tint");
//   Material tinted("Tint", [](PassContext& pass) { ... });
//   tinted.SetColor(Tint, {1, 0.5f, 0, 1});
//   Graphics::Blit(picture, target, tinted);
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec4.h"
#include "platform/gpu/Texture.h"
#include "platform/ui/MaterialRef.h"

namespace cvx {

class Material;

// A borrowed callable body(firstRow, endRow): passes hand their band work
// over without a heap copy, so a running preview allocates nothing.
class BandBody {
public:
    template <class F>
    BandBody(F& f)  // NOLINT: any callable lvalue, borrowed for the call
        : m_object(&f), m_call([](void* o, int first, int end) { (*static_cast<F*>(o))(first, end); }) {}
    void operator()(int first, int end) const { m_call(m_object, first, end); }

private:
    void* m_object;
    void (*m_call)(void*, int, int);
};

// What a kernel gets for one pass.
struct PassContext {
    Material& material;
    Texture source;  // also bound on the material as "_MainTex"
    RenderTextureData& target;

    // Runs body(firstRow, endRow) over bands that together cover [0, rows),
    // spread over the worker pool within the pass thread limit
    // (Graphics::SetPassThreadLimit). Bands must not depend on each other.
    template <class F>
    void ForBands(int rows, F&& body) const {
        RunBands(rows, BandBody(body));
    }
    static void RunBands(int rows, BandBody body);
};

using MaterialKernel = std::function<void(PassContext&)>;

class Material {
public:
    Material(std::string name, MaterialKernel kernel);
    // An instance: kernel and parameters copied, working memory not.
    Material(const Material& other);
    Material& operator=(const Material& other);
    Material(Material&&) noexcept = default;
    Material& operator=(Material&&) noexcept = default;

    const std::string& name() const { return m_name; }
    const MaterialKernel& kernel() const { return m_kernel; }

    void SetTexture(int id, Texture value) { Set(id, std::move(value)); }
    void SetColor(int id, Color value) { Set(id, value); }
    void SetFloat(int id, float value) { Set(id, value); }
    void SetVector(int id, Vec4 value) { Set(id, value); }
    void SetTexture(std::string_view name, Texture value);
    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, Vec4 value);

    // The value set under the id, or none / zero when it was never set or set
    // as another kind.
    Texture GetTexture(int id) const;
    Color GetColor(int id) const;
    float GetFloat(int id) const;
    Vec4 GetVector(int id) const;
    bool HasProperty(int id) const;

    // Memory a kernel keeps between passes on this instance (caches, flags).
    // One type per material; an instance starts with its own, empty.
    template <class T>
    T& Scratch() {
        if (T* existing = std::any_cast<T>(&m_scratch)) return *existing;
        return m_scratch.emplace<T>();
    }

private:
    using Value = std::variant<std::monostate, Texture, Color, float, Vec4>;
    void Set(int id, Value value);
    const Value* Find(int id) const;

    std::string m_name;
    MaterialKernel m_kernel;
    std::vector<std::pair<int, Value>> m_values;  // a handful: a flat list beats a map
    std::any m_scratch;
};

// The UI holds the material a graphic is drawn with as a MaterialRef.
MaterialRef ToMaterialRef(std::shared_ptr<Material> material);
std::shared_ptr<Material> MaterialFromRef(const MaterialRef& ref);

}  // namespace cvx
