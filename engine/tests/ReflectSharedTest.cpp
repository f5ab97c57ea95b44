/*
 * Checks how the registry handles members held by shared pointer, optional members, and marks
 * attached to members or enum values. A shared pointer is read as a handle that carries the
 * instance's actual type and points at the same object, so Set and CallMethod work on the caller's
 * instances and not on copies. The fixture registers its types once for the suite in the global
 * registry. Tests that depend on registration order, or expect registration to fail, use a local
 * Registry instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/reflect/ValueCall.h"

namespace {

using engine::reflect::CallMethod;
using engine::reflect::CallStatic;
using engine::reflect::Construct;
using engine::reflect::Kind;
using engine::reflect::MakeNativeFunction;
using engine::reflect::MarkInfo;
using engine::reflect::MemberInfo;
using engine::reflect::Registry;
using engine::reflect::SharedHandle;
using engine::reflect::TypeInfo;
using engine::reflect::Value;

// A plain polymorphic family held by shared pointer, and a holder of its members.
class Node {
public:
    // Makes Node polymorphic, so the actual class can be told at run time through a Node pointer;
    // the handles rely on this to report a Leaf as a Leaf.
    virtual ~Node() = default;
    std::string name;
};
// Put into members declared as Node, to tell the declared type from the actual one.
class Leaf : public Node {
public:
    int32_t weight = 0;
};
// Polymorphic like Node but unrelated to it, for the cases where a shared value has to be refused.
class Stranger {
public:
    virtual ~Stranger() = default;
};

// Used as a mark. It has no default constructor, so Mark has to pass its argument on to build one.
struct Label {
    explicit Label(std::string t) : text(std::move(t)) {}
    std::string text;
};
// Inherits the constructor and so takes a text as well; being a Label, it is also found by a
// search for Label.
struct Heading : Label {
    using Label::Label;
};

// Covers the ways a Node can pass through a call: by reference, raw pointer, shared pointer, copy
// and callback argument. one may be null: Borrow hands the null on, and Copy gives a fresh Node
// instead.
class Holder {
public:
    std::shared_ptr<Node> one;
    std::vector<std::shared_ptr<Node>> many;
    std::optional<std::string> note;
    std::optional<int32_t> count;

    // Owns the instance Make created last, until the next call replaces it.
    static std::shared_ptr<Node> Made;

    std::string NameOf(const Node& node) const { return node.name; }
    // node is dereferenced straight away, so it must not be null.
    void Rename(Node* node, std::string to) { node->name = std::move(to); }
    // Returns one after the assignment, so the caller becomes a further owner of the same
    // instance.
    std::shared_ptr<Node> Keep(std::shared_ptr<Node> node) { return one = std::move(node); }
    // Shares no ownership: the instance lives only as long as one or another owner keeps it.
    Node* Borrow() { return one.get(); }
    // Copies only the Node part; with a Leaf in one, the weight is left behind.
    Node Copy() const { return one ? *one : Node(); }
    // -1 tells that no callback was given; otherwise the callback gets one and the number 2, and
    // its result is passed on.
    int32_t Visit(const std::function<int32_t(std::shared_ptr<Node>, int32_t)>& visit) const {
        return visit ? visit(one, 2) : -1;
    }
    // Declared to return a Node, but what it creates is a Leaf.
    static std::shared_ptr<Node> Make(std::string name) {
        Made = std::make_shared<Leaf>();
        Made->name = std::move(name);
        return Made;
    }
};
std::shared_ptr<Node> Holder::Made;

class SharedMembers : public ::testing::Test {
protected:
    // Runs once for the suite and not before each test, because the global registry outlives the
    // fixtures. Bases are registered before the classes derived from them.
    static void SetUpTestSuite() {
        Registry& r = Registry::Global();
        r.Class<Label>("Tests.Shared.Label").ScriptVisible(false);
        r.Class<Heading, Label>("Tests.Shared.Heading").ScriptVisible(false);
        r.Class<Node>("Tests.Shared.Node").ScriptVisible(false).Field("name", &Node::name);
        r.Class<Leaf, Node>("Tests.Shared.Leaf").ScriptVisible(false).Field("weight", &Leaf::weight);
        r.Class<Stranger>("Tests.Shared.Stranger").ScriptVisible(false);
        // Both marks belong to one, the field just before them; many gets none. The marks test
        // relies on their order, Heading first and Label second.
        r.Class<Holder>("Tests.Shared.Holder")
            .ScriptVisible(false)
            .Field("one", &Holder::one)
            .Mark<Heading>("first")
            .Mark<Label>("second")
            .Field("many", &Holder::many)
            .Field("note", &Holder::note)
            .Field("count", &Holder::count)
            .Method("NameOf", &Holder::NameOf)
            .Method("Rename", &Holder::Rename)
            .Method("Keep", &Holder::Keep)
            .Method("Borrow", &Holder::Borrow)
            .Method("Copy", &Holder::Copy)
            .Method("Visit", &Holder::Visit)
            .StaticMethod("Make", &Holder::Make)
            .Constructor<>();
    }

    // The dereference relies on SetUpTestSuite having registered Holder.
    static const TypeInfo& HolderType() { return *Registry::Global().Of<Holder>(); }
};

TEST_F(SharedMembers, ReadAsLiveHandlesOnWhatTheInstanceIs) {
    const TypeInfo& type = HolderType();
    const MemberInfo* one = type.FindMember("one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->kind, Kind::Shared);
    EXPECT_EQ(one->valueType, Registry::Global().Of<Node>());
    // For a list it is elementKind that says Shared.
    EXPECT_EQ(type.FindMember("many")->elementKind, Kind::Shared);

    Holder h;
    // A null pointer reads as None, not as a handle without an instance.
    EXPECT_EQ(type.Get(&h, "one").kind(), Kind::None);
    auto leaf = std::make_shared<Leaf>();
    h.one = leaf;
    const Value v = type.Get(&h, "one");
    const SharedHandle* handle = v.TryGet<SharedHandle>();
    ASSERT_NE(handle, nullptr);
    // The member is declared as Node, yet the handle names Leaf. Reading weight below depends on
    // this, as the Node record has no such field.
    EXPECT_EQ(handle->type, Registry::Global().Of<Leaf>());
    EXPECT_EQ(handle->instance.get(), static_cast<void*>(leaf.get()));
    // Live, not a snapshot: a change after the read shows through the handle.
    leaf->weight = 5;
    EXPECT_EQ(handle->type->Get(handle->instance.get(), "weight").As<int32_t>(), 5);
}

TEST_F(SharedMembers, TheirTypeMayRegisterAfterTheMember) {
    struct Later {
        virtual ~Later() = default;
    };
    struct Early {
        std::shared_ptr<Later> one;
        std::vector<std::shared_ptr<Later>> many;
    };
    // Needs an empty registry, because the test depends on Later being unknown while Early
    // registers.
    Registry local;
    const TypeInfo* early =
        local.Class<Early>("Tests.Shared.Early").Field("one", &Early::one).Field("many", &Early::many).Info();
    // Null until Later registers, so code that reads valueType before then has to allow for it.
    // The registration completes the existing member records, the list's as well as the single
    // pointer's.
    EXPECT_EQ(early->FindMember("one")->valueType, nullptr);
    const TypeInfo* later = local.Class<Later>("Tests.Shared.Later").Info();
    EXPECT_EQ(early->FindMember("one")->valueType, later);
    EXPECT_EQ(early->FindMember("many")->valueType, later);
}

TEST_F(SharedMembers, SetTakesTheDeclaredTypeOrASubclassAndRefusesOthers) {
    const TypeInfo& type = HolderType();
    Holder from, to;
    from.one = std::make_shared<Leaf>();
    // Mixes both classes around a null, to show that a list keeps its order and its empty places.
    from.many = {std::make_shared<Node>(), nullptr, std::make_shared<Leaf>()};
    type.Set(&to, "one", type.Get(&from, "one"));
    // Comparing shared pointers compares addresses, so both holders now share one Leaf and do not
    // merely have equal ones.
    EXPECT_EQ(to.one, from.one);
    type.Set(&to, "many", type.Get(&from, "many"));
    EXPECT_EQ(to.many, from.many);
    // A None value clears the pointer, the reverse of how a null one reads.
    type.Set(&to, "one", Value());
    EXPECT_EQ(to.one, nullptr);

    // Stranger is registered and held by shared pointer as well, so only its unrelated type can be
    // the reason for the refusal. The text that follows is refused for its kind.
    const Value stranger = Value::Shared(std::make_shared<Stranger>(), Registry::Global().Of<Stranger>());
    EXPECT_THROW(type.Set(&to, "one", stranger), std::invalid_argument);
    EXPECT_THROW(type.Set(&to, "one", Value::From("x")), std::invalid_argument);
}

TEST_F(SharedMembers, OptionalMembersAreNoneWhileEmpty) {
    const TypeInfo& type = HolderType();
    // The member is described by the wrapped type's kind; that it is empty shows only in the value
    // read.
    EXPECT_EQ(type.FindMember("note")->kind, Kind::String);
    Holder h;
    EXPECT_EQ(type.Get(&h, "note").kind(), Kind::None);
    EXPECT_EQ(type.Get(&h, "count").kind(), Kind::None);
    type.Set(&h, "note", Value::From(""));
    type.Set(&h, "count", Value::From(3));
    EXPECT_EQ(h.note, "");
    EXPECT_EQ(type.Get(&h, "note").kind(), Kind::String);
    EXPECT_EQ(h.count, 3);
    // Setting None empties the optional again instead of storing a default value.
    type.Set(&h, "note", Value());
    type.Set(&h, "count", Value());
    EXPECT_EQ(h.note, std::nullopt);
    EXPECT_EQ(h.count, std::nullopt);
}

TEST_F(SharedMembers, MarksAreFoundByTheirTypeOrABaseOfIt) {
    const MemberInfo& one = *HolderType().FindMember("one");
    const TypeInfo* label = Registry::Global().Of<Label>();
    const TypeInfo* heading = Registry::Global().Of<Heading>();
    ASSERT_EQ(one.marks.size(), 2u);
    // Heading derives from Label, so both marks are found, in the order they were added.
    const std::vector<const MarkInfo*> labels = one.MarksOf(label);
    ASSERT_EQ(labels.size(), 2u);
    // The cast does no check of its own, so it must name the same type that As was given.
    EXPECT_EQ(static_cast<const Label*>(labels[0]->As(label))->text, "first");
    EXPECT_EQ(static_cast<const Label*>(labels[1]->As(label))->text, "second");
    ASSERT_EQ(one.MarksOf(heading).size(), 1u);
    // The second mark is a plain Label, and As answers null for a type the mark is not.
    EXPECT_EQ(labels[1]->As(heading), nullptr);
    EXPECT_TRUE(HolderType().FindMember("many")->MarksOf(label).empty());

    // A mark's type has to be registered, and this registry does not know Unregistered. Being
    // local, it also keeps the refused registration out of the global one.
    Registry local;
    struct Unregistered {};
    EXPECT_THROW(local.Class<Holder>("Tests.Shared.LocalHolder").Field("note", &Holder::note).Mark<Unregistered>(),
                 std::logic_error);
}

TEST_F(SharedMembers, EnumValuesCarryMarksFoundByValueName) {
    enum class Mood { Calm = 1, Cross = 2 };
    Registry local;
    // This registry starts empty, so the mark types have to be registered here again before the
    // enum can use them.
    local.Class<Label>("Tests.Shared.Label");
    local.Class<Heading, Label>("Tests.Shared.Heading");
    // Each mark belongs to the value just before it.
    local.Enum<Mood>("Tests.Shared.Mood")
        .Value("Calm", Mood::Calm)
        .Mark<Heading>("calm")
        .Value("Cross", Mood::Cross)
        .Mark<Label>("cross");
    const TypeInfo& mood = *local.Of<Mood>();
    const TypeInfo* label = local.Of<Label>();
    const std::vector<const MarkInfo*> calm = mood.EnumMarksOf("Calm", label);
    ASSERT_EQ(calm.size(), 1u);
    EXPECT_EQ(static_cast<const Label*>(calm[0]->As(label))->text, "calm");
    // Cross carries a plain Label, so a search for the derived Heading finds nothing.
    EXPECT_TRUE(mood.EnumMarksOf("Cross", local.Of<Heading>()).empty());
    EXPECT_EQ(mood.EnumMarksOf("Cross", label).size(), 1u);

    // No value comes before this mark, so it has nothing to attach to.
    enum class Bare { One };
    EXPECT_THROW(local.Enum<Bare>("Tests.Shared.Bare").Mark<Label>("none"), std::logic_error);
}

TEST_F(SharedMembers, CallsByNameSeeTheCallersInstances) {
    const TypeInfo& type = HolderType();
    Holder h;
    auto leaf = std::make_shared<Leaf>();
    leaf->name = "a";
    // Holds leaf itself under its actual type; the same value then serves a reference, a raw
    // pointer and a shared pointer parameter.
    const Value live = Value::Shared(leaf, Registry::Global().Of<Leaf>());

    EXPECT_EQ(CallMethod(type, &h, "NameOf", std::vector<Value>{live}).As<std::string>(), "a");
    CallMethod(type, &h, "Rename", std::vector<Value>{live, Value::From("b")});
    EXPECT_EQ(leaf->name, "b");  // a pointer parameter reached the caller's instance
    const Value kept = CallMethod(type, &h, "Keep", std::vector<Value>{live});
    // Keep stored the caller's instance and not a copy; the Borrow and Copy calls below depend on
    // one being filled here.
    EXPECT_EQ(h.one, leaf);
    EXPECT_EQ(kept.TryGet<SharedHandle>()->instance.get(), static_cast<void*>(leaf.get()));
    EXPECT_EQ(kept.TryGet<SharedHandle>()->type, Registry::Global().Of<Leaf>());
    // A raw pointer result also comes back as a shared handle, on the same address.
    const Value borrowed = CallMethod(type, &h, "Borrow", {});
    ASSERT_EQ(borrowed.kind(), Kind::Shared);
    EXPECT_EQ(borrowed.TryGet<SharedHandle>()->instance.get(), static_cast<void*>(leaf.get()));
    EXPECT_EQ(CallMethod(type, &h, "Copy", {}).kind(), Kind::Record);  // by value: a snapshot as before

    const Value made = CallStatic(type, "Make", std::vector<Value>{Value::From("m")});
    // Made still holds what Make created, so equal addresses show that the result was not copied
    // on its way out.
    EXPECT_EQ(made.TryGet<SharedHandle>()->instance.get(), static_cast<void*>(Holder::Made.get()));

    const Value stranger = Value::Shared(std::make_shared<Stranger>(), Registry::Global().Of<Stranger>());
    EXPECT_THROW(CallMethod(type, &h, "NameOf", std::vector<Value>{stranger}), std::invalid_argument);
    EXPECT_NE(Construct(type, {}), nullptr);
}

TEST_F(SharedMembers, NativeCallablesServeCallbackParameters) {
    const TypeInfo& type = HolderType();
    Holder h;
    h.one = std::make_shared<Leaf>();
    std::vector<Value> seen;
    // The span is only a view of the arguments, so they are copied into seen to be looked at after
    // the call.
    const Value visit = Value::Function(MakeNativeFunction([&](std::span<const Value> args) {
        seen.assign(args.begin(), args.end());
        return Value::From(40 + args[1].As<int32_t>());
    }));
    // Visit passes 2 as the second argument, so the callback gives 40 + 2, and that 42 comes back
    // through Visit.
    EXPECT_EQ(CallMethod(type, &h, "Visit", std::vector<Value>{visit}).As<int32_t>(), 42);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].TryGet<SharedHandle>()->instance.get(), static_cast<void*>(h.one.get()));
    // None arrives as an empty std::function and takes Visit's -1 branch, while a number is
    // refused as a callback.
    EXPECT_EQ(CallMethod(type, &h, "Visit", std::vector<Value>{Value()}).As<int32_t>(), -1);
    EXPECT_THROW(CallMethod(type, &h, "Visit", std::vector<Value>{Value::From(1)}), std::invalid_argument);
}

}  // namespace
