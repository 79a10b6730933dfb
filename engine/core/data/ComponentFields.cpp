/*
 * Reads a component's values out of JSON, with a fallback for what is absent and a logged warning
 * for what has the wrong kind. Plain values are converted at once, and each getter goes through
 * one lookup that treats null as absent. References take another path: they are checked for shape,
 * then queued in the template context with a callback that writes the member later. Members that
 * are single references also have their position inside the component recorded on the owner.
 */
#include "engine/core/data/ComponentFields.h"

#include <cstddef>

#include "engine/base/LogSink.h"
#include "engine/core/data/TemplateBuilder.h"

namespace engine {
namespace {

// A static string, because sourceName returns a reference and needs something that outlives the
// call when there is no context.
const std::string& NoSource() {
    static const std::string none = "(code)";
    return none;
}

// Callers fill out with their fallback first, since an object may name only some keys: {"y": 5}
// over (1, 2, 3) gives (1, 5, 3). An array needs at least count numbers, and extra ones are
// ignored. On false, out may already be partly overwritten, so callers must return the fallback
// itself and not out.
bool ReadFloats(const nlohmann::json& value, float* out, std::size_t count, const char* const* keys) {
    if (value.is_array()) {
        if (value.size() < count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!value[i].is_number()) return false;
            out[i] = value[i].get<float>();
        }
        return true;
    }
    if (value.is_object()) {
        for (std::size_t i = 0; i < count; ++i) {
            auto it = value.find(keys[i]);
            if (it == value.end()) continue;
            if (!it->is_number()) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

constexpr const char* kVectorKeys[] = {"x", "y", "z", "w"};
constexpr const char* kColorKeys[] = {"r", "g", "b", "a"};

}  // namespace

ComponentFields::ComponentFields(const nlohmann::json& fields, Component& owner, TemplateContext* context)
    : fields_(fields), owner_(owner), context_(context) {}

const std::string& ComponentFields::sourceName() const { return context_ ? context_->sourceName : NoSource(); }

bool ComponentFields::Has(std::string_view name) const { return Raw(name) != nullptr; }

// An explicit null counts as missing, so a getter then gives its fallback without a warning. The
// pointer leads into the JSON passed to the constructor, which is held by reference and must
// outlive this object.
const nlohmann::json* ComponentFields::Raw(std::string_view name) const {
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(name);
    if (it == fields_.end() || it->is_null()) return nullptr;
    return &*it;
}

void ComponentFields::WrongKind(std::string_view name, const char* expected) const {
    LogSink::Write(LogSeverity::Warning, "Field '" + std::string(name) + "' of " + owner_.type().shortName + " on " +
                                             owner_.name() + " in " + sourceName() + " is not " + expected);
}

int ComponentFields::GetInt(std::string_view name, int fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    if (v->is_number_integer()) return v->get<int>();
    // Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (v->is_number_float()) return static_cast<int>(v->get<double>());
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    WrongKind(name, "a number");
    return fallback;
}

std::int64_t ComponentFields::GetInt64(std::string_view name, std::int64_t fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) return static_cast<std::int64_t>(v->get<double>());
    WrongKind(name, "a number");
    return fallback;
}

float ComponentFields::GetFloat(std::string_view name, float fallback) const {
    // The lookup and any warning happen in GetDouble; only the narrowing is done here.
    return static_cast<float>(GetDouble(name, fallback));
}

double ComponentFields::GetDouble(std::string_view name, double fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    if (v->is_number()) return v->get<double>();
    WrongKind(name, "a number");
    return fallback;
}

bool ComponentFields::GetBool(std::string_view name, bool fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    // Whole numbers work as flags, with 0 as false and others as true. A fraction such as 1.0 is
    // of the wrong kind and gives the fallback.
    if (v->is_number_integer()) return v->get<int>() != 0;
    WrongKind(name, "a flag");
    return fallback;
}

std::string ComponentFields::GetString(std::string_view name, std::string fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    WrongKind(name, "a text");
    return fallback;
}

Vector2 ComponentFields::GetVector2(std::string_view name, Vector2 fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    float f[2] = {fallback.x, fallback.y};
    if (!ReadFloats(*v, f, 2, kVectorKeys)) {
        WrongKind(name, "a 2D vector");
        return fallback;
    }
    return {f[0], f[1]};
}

Vector3 ComponentFields::GetVector3(std::string_view name, Vector3 fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    float f[3] = {fallback.x, fallback.y, fallback.z};
    // Two numbers are accepted for flat positions; z keeps the fallback.
    if (v->is_array() && v->size() == 2) {
        // Only x and y are read here; the general call below asks for three numbers and would
        // reject this array.
        if (!ReadFloats(*v, f, 2, kVectorKeys)) {
            WrongKind(name, "a vector");
            return fallback;
        }
        return {f[0], f[1], f[2]};
    }
    if (!ReadFloats(*v, f, 3, kVectorKeys)) {
        WrongKind(name, "a vector");
        return fallback;
    }
    return {f[0], f[1], f[2]};
}

Vector4 ComponentFields::GetVector4(std::string_view name, Vector4 fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    float f[4] = {fallback.x, fallback.y, fallback.z, fallback.w};
    if (!ReadFloats(*v, f, 4, kVectorKeys)) {
        WrongKind(name, "a 4D vector");
        return fallback;
    }
    return {f[0], f[1], f[2], f[3]};
}

Color ComponentFields::GetColor(std::string_view name, Color fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    if (v->is_string()) {
        // A text that does not parse as a colour is reported like a wrong kind and never reaches
        // the number reading below.
        if (auto parsed = Color::FromHtml(v->get<std::string>())) return *parsed;
        WrongKind(name, "a colour");
        return fallback;
    }
    float f[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
    // Three channels leave alpha at 1.
    if (v->is_array() && v->size() == 3) f[3] = 1.0f;
    // Asking for four would reject a three-number array. An object always asks for four, so a
    // missing "a" keeps the fallback's alpha and not 1.
    const std::size_t count = (v->is_array() && v->size() == 3) ? 3 : 4;
    if (!ReadFloats(*v, f, count, kColorKeys)) {
        WrongKind(name, "a colour");
        return fallback;
    }
    return {f[0], f[1], f[2], f[3]};
}

std::vector<int> ComponentFields::GetIntList(std::string_view name) const {
    std::vector<int> out;
    const nlohmann::json* v = Raw(name);
    if (!v) return out;
    if (!v->is_array()) {
        WrongKind(name, "a list of numbers");
        return out;
    }
    // Entries that are not numbers are dropped without a warning, so later ones move up: [1, "x",
    // 2.7] gives {1, 2}. Positions in the result need not match those in the file.
    for (const auto& item : *v) {
        if (item.is_number()) out.push_back(item.is_number_integer() ? item.get<int>() : static_cast<int>(item.get<double>()));
    }
    return out;
}

std::vector<float> ComponentFields::GetFloatList(std::string_view name) const {
    std::vector<float> out;
    const nlohmann::json* v = Raw(name);
    if (!v) return out;
    if (!v->is_array()) {
        WrongKind(name, "a list of numbers");
        return out;
    }
    for (const auto& item : *v) {
        if (item.is_number()) out.push_back(item.get<float>());
    }
    return out;
}

std::vector<std::string> ComponentFields::GetStringList(std::string_view name) const {
    std::vector<std::string> out;
    const nlohmann::json* v = Raw(name);
    if (!v) return out;
    if (!v->is_array()) {
        WrongKind(name, "a list of texts");
        return out;
    }
    // As with the number lists, entries of another kind are skipped silently and the result may be
    // shorter than the array.
    for (const auto& item : *v) {
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

AnimationCurve ComponentFields::GetCurve(std::string_view name, AnimationCurve fallback) const {
    const nlohmann::json* v = Raw(name);
    if (!v) return fallback;
    if (auto curve = AnimationCurve::FromJson(*v)) return *curve;
    WrongKind(name, "a curve");
    return fallback;
}

// Stores where a reference sits as a byte offset, which holds for any instance of the same type,
// where an address would fit only this one.
void ComponentFields::RecordBoundRef(const RefBase& member) const {
    // The cast to void gives the start of the complete object, even if its Component base lies
    // further in. Offsets must count from there to be comparable with type().size.
    const auto* base = static_cast<const std::byte*>(dynamic_cast<const void*>(&owner_));
    const auto* address = reinterpret_cast<const std::byte*>(&member);
    const std::ptrdiff_t offset = address - base;
    // Only a Ref that lies inside the component itself can be found again in a copy.
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(RefBase) > owner_.type().size) return;
    auto& offsets = owner_.boundRefOffsets_;
    // Reading the same field twice on one component must not list its offset twice.
    for (std::ptrdiff_t known : offsets) {
        if (known == offset) return;
    }
    offsets.push_back(offset);
}

// Queues the reference instead of resolving it, since its target may not be built yet. The
// callbacks from ReadRef and ReadRefList hold the address of the member, so the component must
// stay in place until the queue has been worked through. Without a context there is no queue, and
// the member stays as it is.
void ComponentFields::Defer(const nlohmann::json& spec, std::string_view name, Assign assign) const {
    if (!context_) {
        LogSink::Write(LogSeverity::Warning, "Reference field '" + std::string(name) + "' read outside a template");
        return;
    }
    TemplateContext::Pending pending;
    pending.where = owner_.type().shortName + "." + std::string(name) + " on " + owner_.name();
    pending.assign = std::move(assign);
    if (spec.is_string()) {
        pending.path = spec.get<std::string>();
    } else if (spec.is_object()) {
        auto ref = spec.find("ref");
        auto tpl = spec.find("template");
        auto component = spec.find("component");
        // "ref" wins when both keys hold text. For example, {"ref": "Child/Sub", "component":
        // "Button"} queues path "Child/Sub" with component "Button". A bare string is a path with
        // no component, and a "component" that is not text is ignored.
        if (ref != spec.end() && ref->is_string()) pending.path = ref->get<std::string>();
        else if (tpl != spec.end() && tpl->is_string()) pending.templatePath = tpl->get<std::string>();
        else {
            WrongKind(name, "a reference");
            return;
        }
        if (component != spec.end() && component->is_string()) pending.component = component->get<std::string>();
    } else {
        WrongKind(name, "a reference");
        return;
    }
    // Reached only by a well-formed reference; the branches that warn return first, so nothing
    // half-filled is queued.
    context_->pending.push_back(std::move(pending));
}

}  // namespace engine
