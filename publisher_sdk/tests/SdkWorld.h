#pragma once

#include <gtest/gtest.h>

#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK/SDK/TQSDKRecordTypes.h"

// The publisher SDK's types in the global registry, which the mapping reads.
class SdkTypes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQSDK::RegisterTQSDKRecordTypes(engine::reflect::Registry::Global()); }
};
