/*
 * Stores a material's parameters as a flat list of id and value pairs. The setters by name resolve
 * the name to an id and end in Set, while the getters go through Find and then check the kind of
 * the value.
 */
#include "platform/gpu/Material.h"

#include "platform/gpu/ShaderProperty.h"

namespace cvx {

Material::Material(std::string name, MaterialKernel kernel) : m_name(std::move(name)), m_kernel(std::move(kernel)) {}

// m_scratch is left out on purpose: the copy starts with empty working memory.
Material::Material(const Material& other) : m_name(other.m_name), m_kernel(other.m_kernel), m_values(other.m_values) {}

Material& Material::operator=(const Material& other) {
    if (this != &other) {
        m_name = other.m_name;
        m_kernel = other.m_kernel;
        m_values = other.m_values;
        // Working memory may derive from the old kernel and parameters, so it is dropped with
        // them. Self-assignment keeps it.
        m_scratch.reset();
    }
    return *this;
}

// Replaces the value whatever kind it had, so an id occurs at most once in the list.
void Material::Set(int id, Value value) {
    for (auto& [key, v] : m_values)
        if (key == id) {
            v = std::move(value);
            return;
        }
    m_values.emplace_back(id, std::move(value));
}

const Material::Value* Material::Find(int id) const {
    for (const auto& [key, v] : m_values)
        if (key == id) return &v;
    return nullptr;
}

void Material::SetTexture(std::string_view name, Texture value) { SetTexture(Shader::PropertyToID(name), std::move(value)); }
void Material::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void Material::SetVector(std::string_view name, Vec4 value) { SetVector(Shader::PropertyToID(name), value); }

namespace {
template <class T>
T Get(const auto* value) {
    if (value)
        if (const T* v = std::get_if<T>(value)) return *v;
    // Reached for a missing id and for a value of another kind alike.
    return T{};
}
}  // namespace

Texture Material::GetTexture(int id) const { return Get<Texture>(Find(id)); }
Color Material::GetColor(int id) const { return Get<Color>(Find(id)); }
float Material::GetFloat(int id) const { return Get<float>(Find(id)); }
Vec4 Material::GetVector(int id) const { return Get<Vec4>(Find(id)); }
bool Material::HasProperty(int id) const { return Find(id) != nullptr; }

MaterialRef ToMaterialRef(std::shared_ptr<Material> material) { return MaterialRef{std::move(material)}; }

std::shared_ptr<Material> MaterialFromRef(const MaterialRef& ref) {
    // The cast checks no type, so the reference must hold a Material, as one from ToMaterialRef
    // does.
    return std::static_pointer_cast<Material>(ref.object);
}

}  // namespace cvx
