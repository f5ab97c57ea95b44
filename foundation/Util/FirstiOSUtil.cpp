#include "foundation/Util/FirstiOSUtil.h"

namespace Qy {

engine::LocalDateTime FirstiOSUtil::packageCreateTime;
int32_t FirstiOSUtil::launchTime = 0;
bool FirstiOSUtil::isMaybeIOSInLying = false;

void FirstiOSUtil::Init() { isMaybeIOSInLying = false; }

}  // namespace Qy
