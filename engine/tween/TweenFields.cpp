// The tweens' names in content: an ease or a loop type is written by its member name.
#include "engine/assets/TypeBuilder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine
{
// Each pair ties the text used in content to its enumerator. Changing a string changes the
// accepted spelling, so content written with the old one has to change with it; a new ease needs
// its own pair here.
VARNOCK_REGISTER_ENUM(Ease, {"Linear", Ease::Linear}, {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad},
                      {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
                      {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine},
                      {"InOutSine", Ease::InOutSine}, {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack},
                      {"InOutBack", Ease::InOutBack}, {"InElastic", Ease::InElastic},
                      {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                      {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
                      {"InOutBounce", Ease::InOutBounce});
// Incremental is listed even though a sequence cannot use it: that case is handled in
// Tween::SetLoops.
VARNOCK_REGISTER_ENUM(LoopType, {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo},
                      {"Incremental", LoopType::Incremental});
} // namespace engine
