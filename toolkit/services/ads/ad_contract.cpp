/*
 * Polls a wait until its status is set or its time limit, counted from the first poll, has passed.
 */
#include "toolkit/services/ads/ad_contract.h"

namespace Zelk::ToolKit::AdvertisementService {

bool LoadingTask::keepWaiting() {
    if (waitUntilTime < 0) waitUntilTime = Time::Real() + waitTime;
    if (Status != InstructionStatus::Undefine) return false;
    if (waitTime <= 0) return true;
    if (Time::Real() > waitUntilTime) {
        Cancel();
        return false;
    }
    return true;
}

}  // namespace Zelk::ToolKit::AdvertisementService
