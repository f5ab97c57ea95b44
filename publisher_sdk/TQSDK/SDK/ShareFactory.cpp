/*
 * Each create method takes a fresh ShareItem from Item, with its shareType already set, and fills
 * only the members that kind of share uses; the rest stay null.
 */
#include "publisher_sdk/TQSDK/SDK/ShareFactory.h"

namespace TQSDK::Share {

namespace {

// Copies the view into a string, so the item owns its type text.
std::shared_ptr<ShareItem> Item(std::string_view shareType) {
    auto item = std::make_shared<ShareItem>();
    item->shareType = std::string(shareType);
    return item;
}

}  // namespace

std::shared_ptr<ShareItem> ShareFactory::createText(const Text& text) {
    auto item = Item(ShareType::text);
    // The shared text goes into desc; title stays null.
    item->desc = text;
    return item;
}

std::shared_ptr<ShareItem> ShareFactory::createLink(const Text& title, const Text& desc, const Text& link,
                                                    const Text& thumbPath) {
    auto item = Item(ShareType::link);
    item->title = title;
    item->desc = desc;
    item->link = link;
    item->thumbPath = thumbPath;
    return item;
}

std::shared_ptr<ShareItem> ShareFactory::createImage(const Text& imagePath) {
    auto item = Item(ShareType::image);
    item->imagePath = imagePath;
    return item;
}

std::shared_ptr<ShareItem> ShareFactory::createImageWithText(const Text& imagePath, const Text& text) {
    auto item = Item(ShareType::image_with_text);
    item->imagePath = imagePath;
    // A caption uses desc too, as in createText.
    item->desc = text;
    return item;
}

}  // namespace TQSDK::Share
