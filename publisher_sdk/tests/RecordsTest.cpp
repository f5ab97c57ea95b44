/*
 * Checks the concrete records and constant tables of the SDK against exact texts. The records are
 * parsed, written as JSON or as a URL query and asked their own yes-or-no questions, which covers
 * their registration and their logic together. It relies on the shared fixture having registered
 * the types before the first test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "publisher_sdk/TQSDK/SDK/PlatformRecords.h"
#include "publisher_sdk/TQSDK/SDK/PluginRecords.h"
#include "publisher_sdk/TQSDK/SDK/ShareRecords.h"
#include "publisher_sdk/TQSDK/SDK/ApiPelkvu.h"
#include "publisher_sdk/TQSDK_Core/TQCode.h"
#include "publisher_sdk/TQSDK_Core/TQJsonUtil.h"
#include "publisher_sdk/tests/SdkWorld.h"

namespace {

using namespace TQSDK::Platform;
using TQSDK::TQCode;
using TQSDK::TQJsonUtil;
using TQSDK::Plugin::TencentLocationData;
using TQSDK::Share::ShareItem;

using Records = SdkTypes;

TEST_F(Records, WriteTheirMembersInTheirOrderAndReadThemBack) {
    ProductInfo product;
    // Set last member first on purpose: the output follows the registered order, not the order of
    // assignment.
    product.callbackInfo = "cb";
    product.price = "6";
    product.roleLevel = "3";
    EXPECT_EQ(product.toJson(), R"({"price":"6","roleLevel":"3","callbackInfo":"cb"})");
    EXPECT_EQ(TQJsonUtil::TQEntityToJsonString(&product),
              R"({"price":"6","productId":null,"productName":null,"productDesc":null,"productCount":null,)"
              R"("rate":null,"coinName":null,"uid":null,"serverId":null,"roleId":null,"roleName":null,)"
              R"("roleLevel":"3","callbackInfo":"cb"})");
    // Writing, reading and writing again must give the same text.
    const ProductInfo back(product.toJson());
    EXPECT_EQ(back.toJson(), product.toJson());

    // The member name matches in capitals too, and the query below returns to the registered
    // spelling.
    ShareItem share(R"({"SHARETYPE":"imageWithText","desc":"d"})");
    EXPECT_EQ(share.shareType, TQSDK::Share::ShareType::image_with_text);
    EXPECT_EQ(share.ToUrlQuery(), "shareType=imageWithText&desc=d");

    TencentLocationData location(R"({"city":"c","poiList":[{"name":"a"},{"name":"b","uid":"1"}]})");
    // Both assertions stop the test before the list is dereferenced and indexed.
    ASSERT_TRUE(location.poiList);
    ASSERT_EQ(location.poiList->size(), 2u);
    EXPECT_EQ((*location.poiList)[1]->uid, "1");
    EXPECT_EQ(location.toJson(), R"({"city":"c","poiList":[{"name":"a"},{"name":"b","uid":"1"}]})");
    EXPECT_EQ(TencentLocationData().toJson(), "{}");
    // A plain text where a list of records belongs leaves the property unset instead of giving an
    // empty list.
    TencentLocationData wrong(R"({"poiList":"none"})");
    EXPECT_FALSE(wrong.poiList);
}

// A user counts only with a uid that is not empty. A login answer needs both code 1 and such a
// user, so the last four lines fail one condition at a time after the one that succeeds.
TEST_F(Records, UsersAndLoginAnswersTellWhetherTheyHoldAUser) {
    EXPECT_FALSE(TQUser().IsAvail());
    EXPECT_FALSE(TQUser(R"({"uid":""})").IsAvail());
    EXPECT_TRUE(TQUser(R"({"uid":"7"})").IsAvail());
    EXPECT_TRUE(OauthInfo(R"({"code":1,"content":{"uid":"7"}})").isOauthSucc());
    EXPECT_FALSE(OauthInfo(R"({"code":1,"content":{"uid":""}})").isOauthSucc());
    EXPECT_FALSE(OauthInfo(R"({"code":1})").isOauthSucc());
    EXPECT_FALSE(OauthInfo(R"({"code":"-1","content":{"uid":"7"}})").isOauthSucc());
}

TEST_F(Records, CodesAndNamesKeepTheNativeSidesTexts) {
    EXPECT_EQ(TQCode::getTag(1), "succ");
    EXPECT_EQ(TQCode::getTag(-1), "fail");
    EXPECT_EQ(TQCode::getTag(-2), "cancel");
    // A code without a tag of its own is returned as its digits.
    EXPECT_EQ(TQCode::getTag(5), "5");
    EXPECT_TRUE(TQCode::isCancel(-2));
    // Zero is not success; 1 is the code tagged "succ".
    EXPECT_FALSE(TQCode::isSucc(0));
    EXPECT_EQ(SpecialApiPelkvu::AssiFunc::getNameById(3003), "充值");
    EXPECT_EQ(SpecialApiPelkvu::AssiFunc::getNameById(SpecialApiPelkvu::AssiFunc::SHOW_SOCIETY), "圈子");
    // An id without an entry gives a fixed fallback text, not an empty one.
    EXPECT_EQ(SpecialApiPelkvu::AssiFunc::getNameById(9), "新东西?");
    // The value is spelt differently from the constant's name, and this line holds it to that
    // exact spelling.
    EXPECT_EQ(SpecialApiPelkvu::API_PelkCheckAssiSupportFunc, "PelkCheckAssiFupportFunc");
}

}  // namespace
