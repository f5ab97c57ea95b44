#pragma once

#include <string>
#include <utility>

namespace TQSDK {

// Marks on an entity's properties (TypeBuilder::Mark) that rename or leave out a member in its JSON
// and query forms. A key may list several names separated by "|": parsing accepts each, writing
// uses the first.
class BaseKeyAttribute {
public:
    BaseKeyAttribute() = default;
    explicit BaseKeyAttribute(std::string key) : Key(std::move(key)) {}
    virtual ~BaseKeyAttribute() = default;

    std::string Key;
};

// The name in both directions.
class JsonKeyAttribute : public BaseKeyAttribute {
public:
    using BaseKeyAttribute::BaseKeyAttribute;
};

// The name when parsing.
class JsonKeyInAttribute : public BaseKeyAttribute {
public:
    using BaseKeyAttribute::BaseKeyAttribute;
};

// The name when writing.
class JsonKeyOutAttribute : public BaseKeyAttribute {
public:
    using BaseKeyAttribute::BaseKeyAttribute;
};

class BaseKeyIgnoreAttribute {
public:
    virtual ~BaseKeyIgnoreAttribute() = default;
};

// Left out both ways.
class JsonKeyIgnoreAttribute : public BaseKeyIgnoreAttribute {};
// Not parsed.
class JsonKeyInIgnoreAttribute : public BaseKeyIgnoreAttribute {};
// Not written.
class JsonKeyOutIgnoreAttribute : public BaseKeyIgnoreAttribute {};

}  // namespace TQSDK
