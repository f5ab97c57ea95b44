#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"

#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"

const std::string TQInnerKey::KEY_orderId = TQPCStored::Get(TQPCText::Inner_orderId);
const std::string TQInnerKey::KEY_callbackInfoWrap = TQPCStored::Get(TQPCText::Inner_callbackInfoWrap);
const std::string TQInnerKey::KEY_needCheckPay = TQPCStored::Get(TQPCText::Inner_needCheckPay);
const std::string TQInnerKey::KEY_isTestServer = TQPCStored::Get(TQPCText::Inner_isTestServer);
const std::string TQInnerKey::KEY_hasNetwork = TQPCStored::Get(TQPCText::Inner_hasNetwork);
const std::string TQInnerKey::KEY_startTimeMs = TQPCStored::Get(TQPCText::Inner_startTimeMs);
const std::string TQInnerKey::KEY_kpUrl = TQPCStored::Get(TQPCText::Inner_kpUrl);
const std::string TQInnerKey::KEY_kpUrlTest = TQPCStored::Get(TQPCText::Inner_kpUrlTest);
const std::string TQInnerKey::KEY_tqsdkHost = TQPCStored::Get(TQPCText::Inner_tqsdkHost);
const std::string TQInnerKey::KEY_tqsdkHostTest = TQPCStored::Get(TQPCText::Inner_tqsdkHostTest);
const std::string TQInnerKey::KEY_tqapiHost = TQPCStored::Get(TQPCText::Inner_tqapiHost);
const std::string TQInnerKey::KEY_tqapiHostTest = TQPCStored::Get(TQPCText::Inner_tqapiHostTest);
const std::string TQInnerKey::KEY_tqcfgUrl = TQPCStored::Get(TQPCText::Inner_tqcfgUrl);
const std::string TQInnerKey::KEY_initcfgUrl = TQPCStored::Get(TQPCText::Inner_initcfgUrl);
const std::string TQInnerKey::KEY_initInfoUrl = TQPCStored::Get(TQPCText::Inner_initInfoUrl);
const std::string TQInnerKey::KEY_adapters = TQPCStored::Get(TQPCText::Inner_adapters);
