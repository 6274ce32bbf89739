// MarkByLeader: the start prompt with its Size and Color options.
#include "tools/MarkByLeader.h"

#include <zadsdef.h>

#include "frame/LanguagePack.h"
#include "support/UI_ColorPicker.h"
#include "tools/DistSelector.h"
#include "tools/KWordSelector.h"

namespace {

constexpr UINT kStartPrompt = 62021;
constexpr UINT kSizeKeyword = 62023;
constexpr UINT kColorKeyword = 62020;
constexpr UINT kWidthPrompt = 62018;
// These are the positions in which askStart adds the keywords; reordering those addKeyword calls
// would swap what Size and Color do.
enum KeywordPosition { kSize = 0, kColor = 1 };

}  // namespace

MarkByLeader::~MarkByLeader() = default;

int MarkByLeader::askStart() {
    KWordSelector selector(loadLangString(kStartPrompt));
    selector.addKeyword(loadLangString(kSizeKeyword));
    selector.addKeyword(loadLangString(kColorKeyword));
    // Loops until a point or a cancel; after each keyword answer the size or colour is changed and
    // the start prompt is shown again.
    for (;;) {
        switch (selector.get()) {
        case RTKWORD:
            switch (selector.indexOfKeyword(selector.keyword)) {
            case kSize: {
                DistSelector width(loadLangString(kWidthPrompt));
                // A width question that is cancelled or fails leaves size as it was.
                if (width.get() == RTNORM)
                    size = width.value;
                break;
            }
            case kColor:
                // The picker starts from the current colour, and the index it returns replaces
                // color.
                color = UI_ColorPicker{color}.pickColorIndex();
                break;
            default:
                break;
            }
            break;
        case RTPOINT:
            startPoint = selector.point;
            return RTNORM;
        case RTCAN:
            return RTCAN;
        default:
            break;  // Enter or an error: ask again
        }
    }
}
