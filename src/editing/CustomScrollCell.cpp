/*
 * Caches the cell's RectTransform, looking it up whenever the Ref is empty.
 */
#include "editing/CustomScrollCell.h"

namespace cvx {

RectTransform* CustomScrollCell::rectTransform() {
    if (!_rectTransform) _rectTransform = RectTransform::Of(gameObject());
    return _rectTransform.get();
}

}  // namespace cvx
