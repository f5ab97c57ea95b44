#include "engine/java/JavaRegistry.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/java/JavaTable.h"

namespace engine {

namespace detail {

namespace {

[[noreturn]] void NoSuchMethod(bool isStatic, const std::string& className, const std::string& method,
                               const std::string& signature) {
    throw AndroidJavaException(std::string("java.lang.NoSuchMethodError: no ") + (isStatic ? "static" : "non-static") +
                               " method with name='" + method + "' signature='" + signature + "' in class " +
                               className);
}

[[noreturn]] void NoSuchClass(const std::string& className) {
    throw AndroidJavaException("java.lang.NoClassDefFoundError: " + className);
}

// The overload a call reaches: by its own signature when it gives one, else the first whose
// declared signature takes the arguments and the asked result.
const JavaMethodDef* Choose(const std::vector<JavaMethodDef>& overloads, const std::string& signature,
                            const std::vector<JavaValue>& args, JavaWant want) {
    if (!signature.empty()) {
        for (const JavaMethodDef& def : overloads) {
            if (def.signature == signature) return &def;
        }
        for (const JavaMethodDef& def : overloads) {
            if (def.signature.empty()) return &def;
        }
        return nullptr;
    }
    for (const JavaMethodDef& def : overloads) {
        if (!def.parsed || (JavaAcceptsAll(*def.parsed, args) && JavaReturns(def.parsed->result, want))) return &def;
    }
    return nullptr;
}

// A call that names its signature must fit it, as the JNI call it stands for would need.
void CheckOwnSignature(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<JavaValue>& args, JavaWant want) {
    const std::optional<JavaSignature> parsed = ParseJavaSignature(signature);
    if (!parsed) {
        throw AndroidJavaException("java.lang.NoSuchMethodError: bad signature '" + signature + "' for " + className +
                                   "." + method);
    }
    // A void call discards whatever the signature returns.
    if (!JavaAcceptsAll(*parsed, args) || (want != JavaWant::Void && !JavaReturns(parsed->result, want))) {
        throw AndroidJavaException("java.lang.IllegalArgumentException: " + className + "." + method + " called as " +
                                   JavaDescriptorOf(args, want) + " with signature " + signature);
    }
}

std::string FirstArgText(const JavaValue& value) {
    switch (value.Kind()) {
        case JavaKind::String:
            return value.AsString();
        case JavaKind::Int:
        case JavaKind::Long:
            return std::to_string(value.AsLong());
        default:
            return value.ToString();
    }
}

JavaValue AnswerBy(const JavaAnswerRule& rule, const JavaCall& call) {
    const JavaAnswerRule* chosen = &rule;
    if (!rule.when.empty() && !call.args.empty()) {
        const std::string key = FirstArgText(call.args.front());
        for (const auto& [text, sub] : rule.when) {
            if (text == key) {
                chosen = &sub;
                break;
            }
        }
    }
    for (const JavaSentMessage& m : chosen->send) engine::SendMessage(m.objectName, m.method, m.text);
    return chosen->returns;
}

JavaAnswerRule CoerceRule(const JavaAnswerRule& rule, const JavaType& result) {
    JavaAnswerRule out;
    out.returns = JavaCoerce(rule.returns, result);
    out.send = rule.send;
    for (const auto& [text, sub] : rule.when) out.when.push_back({text, CoerceRule(sub, result)});
    return out;
}

}  // namespace

JavaTable::JavaTable() { DefineDefaultJavaClasses(*this); }

JavaTable& TheJavaTable() {
    static JavaTable table;
    return table;
}

std::string NormalJavaClassName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '/') c = '.';
    }
    return out;
}

JavaClassDef& ClassOf(JavaTable& table, const std::string& className) { return table.classes[className]; }

void AddJavaMethod(std::vector<JavaMethodDef>& overloads, const std::string& signature, JavaMethod body) {
    if (!body) throw std::invalid_argument("a Java method needs a body");
    std::optional<JavaSignature> parsed;
    if (signature.empty()) {
        overloads.clear();
    } else {
        parsed = ParseJavaSignature(signature);
        if (!parsed) throw std::invalid_argument("not a JNI method signature: " + signature);
        std::erase_if(overloads,
                      [&](const JavaMethodDef& def) { return def.signature.empty() || def.signature == signature; });
    }
    overloads.push_back({signature, std::move(parsed), std::move(body)});
}

void SetJavaAnswer(JavaClassDef& def, const std::string& name, const JavaAnswerRule& rule) {
    auto make = [](JavaAnswerRule r) -> JavaMethod {
        return [r = std::move(r)](const JavaCall& call) { return AnswerBy(r, call); };
    };
    std::vector<std::pair<JavaMethodDef*, JavaMethod>> bodies;
    for (auto* kind : {&def.statics, &def.methods}) {
        auto it = kind->find(name);
        if (it == kind->end()) continue;
        for (JavaMethodDef& overload : it->second) {
            // Coerced before anything changes, so a value that fits no overload leaves all as they were.
            bodies.emplace_back(&overload, make(overload.parsed ? CoerceRule(rule, overload.parsed->result) : rule));
        }
    }
    if (bodies.empty()) {
        AddJavaMethod(def.statics[name], {}, make(rule));
        AddJavaMethod(def.methods[name], {}, make(rule));
        return;
    }
    for (auto& [overload, body] : bodies) overload->body = std::move(body);
}

std::shared_ptr<JavaObjectState> MakeJavaObject(JavaTable& table, const std::string& className, std::any state) {
    auto object = std::make_shared<JavaObjectState>();
    object->id = table.nextId++;
    object->className = className;
    object->state = std::move(state);
    return object;
}

JavaValue InvokeJava(JavaTarget target, const std::string& className, const std::shared_ptr<JavaObjectState>& self,
                     const std::string& method, const std::string& signature, std::vector<JavaValue> args,
                     JavaWant want) {
    JavaTable& table = TheJavaTable();
    const std::string name = NormalJavaClassName(className);
    const bool isStatic = target == JavaTarget::Static;
    JavaMethod body;
    {
        std::lock_guard lock(table.mutex);
        table.log.push_back({isStatic ? JavaCallKind::Static : JavaCallKind::Instance, name, self ? self->id : 0,
                             method, signature, args});
        auto cls = table.classes.find(name);
        if (cls == table.classes.end()) NoSuchClass(name);
        if (!signature.empty()) CheckOwnSignature(name, method, signature, args, want);
        const auto& all = isStatic ? cls->second.statics : cls->second.methods;
        const JavaMethodDef* chosen = nullptr;
        if (auto it = all.find(method); it != all.end()) chosen = Choose(it->second, signature, args, want);
        if (!chosen) NoSuchMethod(isStatic, name, method, signature.empty() ? JavaDescriptorOf(args, want) : signature);
        body = chosen->body;
    }
    // Outside the lock: the method may call the bridge again, or post to the engine.
    JavaCall call{name, method, signature, self ? WrapJavaObject(self) : AndroidJavaObject(), std::move(args)};
    return body(call);
}

std::shared_ptr<JavaObjectState> NewJavaObject(const std::string& className, std::vector<JavaValue> args) {
    JavaTable& table = TheJavaTable();
    const std::string name = NormalJavaClassName(className);
    std::shared_ptr<JavaObjectState> object;
    JavaMethod body;
    {
        std::lock_guard lock(table.mutex);
        table.log.push_back({JavaCallKind::New, name, 0, {}, {}, args});
        auto cls = table.classes.find(name);
        if (cls == table.classes.end()) throw AndroidJavaException("java.lang.ClassNotFoundException: " + name);
        const std::vector<JavaMethodDef>& constructors = cls->second.constructors;
        // A class that declares no constructor has Java's implicit one without arguments.
        if (!constructors.empty()) {
            const JavaMethodDef* chosen = Choose(constructors, {}, args, JavaWant::Void);
            if (!chosen) NoSuchMethod(false, name, "<init>", JavaDescriptorOf(args, JavaWant::Void));
            body = chosen->body;
        } else if (!args.empty()) {
            NoSuchMethod(false, name, "<init>", JavaDescriptorOf(args, JavaWant::Void));
        }
        object = MakeJavaObject(table, name, {});
        table.log.back().objectId = object->id;
    }
    if (body) body(JavaCall{name, "<init>", {}, WrapJavaObject(object), std::move(args)});
    return object;
}

JavaValue GetJavaStatic(const std::string& className, const std::string& field) {
    JavaTable& table = TheJavaTable();
    const std::string name = NormalJavaClassName(className);
    std::lock_guard lock(table.mutex);
    table.log.push_back({JavaCallKind::GetStatic, name, 0, field, {}, {}});
    auto cls = table.classes.find(name);
    if (cls == table.classes.end()) NoSuchClass(name);
    auto it = cls->second.fields.find(field);
    if (it == cls->second.fields.end()) {
        throw AndroidJavaException("java.lang.NoSuchFieldError: no static field with name='" + field + "' in class " +
                                   name);
    }
    return it->second;
}

void SetJavaStatic(const std::string& className, const std::string& field, JavaValue value) {
    JavaTable& table = TheJavaTable();
    const std::string name = NormalJavaClassName(className);
    std::lock_guard lock(table.mutex);
    table.log.push_back({JavaCallKind::SetStatic, name, 0, field, {}, {value}});
    auto cls = table.classes.find(name);
    if (cls == table.classes.end()) NoSuchClass(name);
    auto it = cls->second.fields.find(field);
    if (it == cls->second.fields.end()) {
        throw AndroidJavaException("java.lang.NoSuchFieldError: no static field with name='" + field + "' in class " +
                                   name);
    }
    it->second = std::move(value);
}

namespace {

[[noreturn]] void NoSuchField(const std::string& className, const std::string& field) {
    throw AndroidJavaException("java.lang.NoSuchFieldError: no field with name='" + field + "' in class " + className);
}

}  // namespace

JavaValue GetJavaField(const std::shared_ptr<JavaObjectState>& self, const std::string& field) {
    JavaTable& table = TheJavaTable();
    std::lock_guard lock(table.mutex);
    table.log.push_back({JavaCallKind::GetField, self->className, self->id, field, {}, {}});
    auto cls = table.classes.find(self->className);
    if (cls == table.classes.end()) NoSuchClass(self->className);
    auto declared = cls->second.instanceFields.find(field);
    if (declared == cls->second.instanceFields.end()) NoSuchField(self->className, field);
    for (const auto& [name, value] : self->fields) {
        if (name == field) return value;
    }
    return declared->second;
}

void SetJavaField(const std::shared_ptr<JavaObjectState>& self, const std::string& field, JavaValue value) {
    JavaTable& table = TheJavaTable();
    std::lock_guard lock(table.mutex);
    table.log.push_back({JavaCallKind::SetField, self->className, self->id, field, {}, {value}});
    auto cls = table.classes.find(self->className);
    if (cls == table.classes.end()) NoSuchClass(self->className);
    if (!cls->second.instanceFields.contains(field)) NoSuchField(self->className, field);
    for (auto& [name, stored] : self->fields) {
        if (name == field) {
            stored = std::move(value);
            return;
        }
    }
    self->fields.emplace_back(field, std::move(value));
}

}  // namespace detail

// ---- calls and their records

const JavaValue& JavaCall::Arg(size_t index) const {
    if (index >= args.size()) {
        throw AndroidJavaException("java.lang.IllegalArgumentException: " + className + "." + method +
                                   " has no argument " + std::to_string(index));
    }
    return args[index];
}

std::string JavaCallRecord::ToString() const {
    std::string target = className;
    if (objectId != 0) target += "#" + std::to_string(objectId);
    auto argList = [this] {
        std::string text = "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i > 0) text += ", ";
            text += args[i].ToString();
        }
        return text + ")";
    };
    switch (kind) {
        case JavaCallKind::New:
            return "new " + target + argList();
        case JavaCallKind::Static:
        case JavaCallKind::Instance:
            return target + "." + member + argList();
        case JavaCallKind::GetStatic:
        case JavaCallKind::GetField:
            return target + "." + member;
        case JavaCallKind::SetStatic:
        case JavaCallKind::SetField:
            return target + "." + member + " = " + (args.empty() ? "null" : args.front().ToString());
        case JavaCallKind::Release:
            return "release " + target;
    }
    return target;
}

// ---- classes

JavaClassBuilder& JavaClassBuilder::StaticMethod(const std::string& name, const std::string& signature,
                                                 JavaMethod body) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    detail::AddJavaMethod(detail::ClassOf(table, _className).statics[name], signature, std::move(body));
    return *this;
}

JavaClassBuilder& JavaClassBuilder::Method(const std::string& name, const std::string& signature, JavaMethod body) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    detail::AddJavaMethod(detail::ClassOf(table, _className).methods[name], signature, std::move(body));
    return *this;
}

JavaClassBuilder& JavaClassBuilder::Constructor(const std::string& signature, JavaMethod body) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    detail::AddJavaMethod(detail::ClassOf(table, _className).constructors, signature, std::move(body));
    return *this;
}

JavaClassBuilder& JavaClassBuilder::StaticField(const std::string& name, JavaValue value) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    detail::ClassOf(table, _className).fields[name] = std::move(value);
    return *this;
}

JavaClassBuilder& JavaClassBuilder::Field(const std::string& name, JavaValue initial) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    detail::ClassOf(table, _className).instanceFields[name] = std::move(initial);
    return *this;
}

JavaClassBuilder& JavaClassBuilder::Answer(const std::string& name, JavaValue value) {
    detail::JavaAnswerRule rule;
    rule.returns = std::move(value);
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    detail::SetJavaAnswer(detail::ClassOf(table, _className), name, rule);
    return *this;
}

JavaClassBuilder& JavaClassBuilder::AnswerByFirstArg(const std::string& name,
                                                     std::vector<std::pair<std::string, JavaValue>> cases,
                                                     JavaValue otherwise) {
    detail::JavaAnswerRule rule;
    rule.returns = std::move(otherwise);
    for (auto& [text, value] : cases) {
        detail::JavaAnswerRule sub;
        sub.returns = std::move(value);
        rule.when.push_back({std::move(text), std::move(sub)});
    }
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    detail::SetJavaAnswer(detail::ClassOf(table, _className), name, rule);
    return *this;
}

// ---- the registry

JavaClassBuilder JavaRegistry::DefineClass(const std::string& className) {
    std::string name = detail::NormalJavaClassName(className);
    if (name.empty()) throw std::invalid_argument("a Java class needs a name");
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    detail::ClassOf(table, name);
    return JavaClassBuilder(std::move(name));
}

bool JavaRegistry::HasClass(const std::string& className) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    return table.classes.contains(detail::NormalJavaClassName(className));
}

void JavaRegistry::RemoveClass(const std::string& className) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    table.classes.erase(detail::NormalJavaClassName(className));
}

AndroidJavaObject JavaRegistry::NewObject(const std::string& className, std::any state) {
    const std::string name = detail::NormalJavaClassName(className);
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    if (!table.classes.contains(name)) throw AndroidJavaException("java.lang.ClassNotFoundException: " + name);
    return detail::WrapJavaObject(detail::MakeJavaObject(table, name, std::move(state)));
}

std::vector<JavaCallRecord> JavaRegistry::Calls() {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    return table.log;
}

std::vector<JavaCallRecord> JavaRegistry::CallsTo(const std::string& member) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    std::vector<JavaCallRecord> out;
    for (const JavaCallRecord& record : table.log) {
        if (record.member == member) out.push_back(record);
    }
    return out;
}

void JavaRegistry::ClearCalls() {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    table.log.clear();
}

void JavaRegistry::Reset() {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    table.classes.clear();
    table.log.clear();
    table.nextId = 1;
    detail::DefineDefaultJavaClasses(table);
}

void JavaRegistry::Clear() {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    table.classes.clear();
    table.log.clear();
    table.nextId = 1;
}

std::vector<std::pair<JavaValue, JavaValue>> JavaRegistry::MapEntries(const AndroidJavaObject& map) {
    return map.NativeState<detail::JavaHashMapState>().entries;
}

}  // namespace engine
