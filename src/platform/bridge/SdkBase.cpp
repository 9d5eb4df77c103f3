/*
 * Finds the bridge manager through the scene object both components share.
 */
#include "platform/bridge/SdkBase.h"

#include "platform/bridge/SdkManager.h"

namespace ZvLib {

SdkManager* SdkBase::manager() const { return GetComponent<SdkManager>(); }

}  // namespace ZvLib
