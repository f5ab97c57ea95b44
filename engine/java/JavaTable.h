#pragma once
// Inside the Java registry: the class table behind JavaRegistry's facade. The default set-up fills
// a table directly, without the facade's lock, so it can run while the table is being made.

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/java/JavaRegistry.h"
#include "engine/java/JavaSignature.h"

namespace engine::detail {

struct JavaMethodDef {
    std::string signature;                // "" for any
    std::optional<JavaSignature> parsed;  // set when signature is
    JavaMethod body;
};

struct JavaClassDef {
    std::map<std::string, std::vector<JavaMethodDef>> statics;
    std::map<std::string, std::vector<JavaMethodDef>> methods;
    std::vector<JavaMethodDef> constructors;
    std::map<std::string, JavaValue> fields;
    std::map<std::string, JavaValue> instanceFields;  // declared, with the value a new object starts with
};

// A message a canned answer posts to a scene object.
struct JavaSentMessage {
    std::string objectName, method, text;
};

struct JavaAnswerCase;

// A canned answer: a value, or one chosen by the first argument's text, with messages to post.
struct JavaAnswerRule {
    JavaValue returns;
    // A named struct, not a pair: a pair of the rule would be instantiated while the rule is incomplete.
    std::vector<JavaAnswerCase> when;
    std::vector<JavaSentMessage> send;
};

// The answer for calls whose first argument reads `text`.
struct JavaAnswerCase {
    std::string text;
    JavaAnswerRule rule;
};

struct JavaTable {
    JavaTable();

    std::mutex mutex;
    std::map<std::string, JavaClassDef> classes;
    std::vector<JavaCallRecord> log;
    int32_t nextId = 1;
};

// The process's table, with the default set-up on first use.
JavaTable& TheJavaTable();

// Java names with dots; callers may write them with slashes.
std::string NormalJavaClassName(std::string_view name);

// Table edits; the caller holds the table's lock or owns the table alone.
JavaClassDef& ClassOf(JavaTable& table, const std::string& className);
void AddJavaMethod(std::vector<JavaMethodDef>& overloads, const std::string& signature, JavaMethod body);
// Every static and instance overload of `name` answers by the rule; with none, both kinds are added.
void SetJavaAnswer(JavaClassDef& def, const std::string& name, const JavaAnswerRule& rule);
std::shared_ptr<JavaObjectState> MakeJavaObject(JavaTable& table, const std::string& className, std::any state);

void DefineDefaultJavaClasses(JavaTable& table);

// What java.util.HashMap keeps in its objects.
struct JavaHashMapState {
    std::vector<std::pair<JavaValue, JavaValue>> entries;  // insertion order
};

}  // namespace engine::detail
