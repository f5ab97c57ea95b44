/*
 * Static creators that return a new ShareItem for one kind of share, taking just the texts that
 * kind carries, any of which may be null.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "publisher_sdk/TQSDK/SDK/ShareRecords.h"

namespace TQSDK::Share {

// The share items of each ShareType.
class ShareFactory {
public:
    static std::shared_ptr<ShareItem> createText(const Text& text);
    static std::shared_ptr<ShareItem> createLink(const Text& title, const Text& desc, const Text& link,
                                                 const Text& thumbPath);
    // Fills imagePath and leaves imageUrl null.
    static std::shared_ptr<ShareItem> createImage(const Text& imagePath);
    static std::shared_ptr<ShareItem> createImageWithText(const Text& imagePath, const Text& text);
};

}  // namespace TQSDK::Share
