/*
 * Builds protobuf schemas in code, without a .proto file: the caller owns the file or message
 * descriptor, and each call appends one field or enum to it, in call order and without checking
 * for duplicates.
 */
#pragma once

#include <google/protobuf/descriptor.pb.h>

#include <initializer_list>
#include <utility>

namespace engine::testing {

// Small builders for the descriptor sets that tests and fuzz targets hand to the pb module.
inline void AddProtoField(google::protobuf::DescriptorProto* message, const char* name, int number,
                          google::protobuf::FieldDescriptorProto::Type type,
                          google::protobuf::FieldDescriptorProto::Label label =
                              google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL,
                          const char* typeName = nullptr) {
    google::protobuf::FieldDescriptorProto* field = message->add_field();
    field->set_name(name);
    field->set_number(number);
    field->set_type(type);
    field->set_label(label);
    // Needed for message and enum fields; a leading dot, as in ".pkg.Item", makes the name fully
    // qualified.
    if (typeName != nullptr) field->set_type_name(typeName);
}

inline google::protobuf::EnumDescriptorProto* AddProtoEnum(
    google::protobuf::FileDescriptorProto* file, const char* name,
    std::initializer_list<std::pair<const char*, int>> values) {
    google::protobuf::EnumDescriptorProto* type = file->add_enum_type();
    type->set_name(name);
    // The list's order is kept, which matters in proto3, where the first value must be 0.
    for (const auto& [valueName, number] : values) {
        google::protobuf::EnumValueDescriptorProto* value = type->add_value();
        value->set_name(valueName);
        value->set_number(number);
    }
    // Still owned by the file, so the caller must not delete it.
    return type;
}

}  // namespace engine::testing
