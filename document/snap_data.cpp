/*
 * Copies a snap guide between the live ruler object and a stored record, in both directions. The
 * ruler's snap modes 1, 4, 5 and 6 correspond to kinds 0, 1, 2 and 3, and the two switches must
 * stay mirror images for a guide to survive the round trip. Just the fields of the kind at hand
 * are copied.
 */
#include "document/snap_data.h"

#include "vector/manga_align.h"

namespace tavu {

void CSnapData::FromAlign(const CMangaAlign& align) {
    switch (align.GetSnapMode()) {
        case 1:
            kind = 0;
            angle = align.parallelAngle;
            break;
        case 4:
            kind = 1;
            radialKind = align.radialKind;
            centerX = align.centerX;
            centerY = align.centerY;
            // All four points are copied whatever the count, which says how many of them matter.
            for (int i = 0; i < 4; ++i) points[i] = align.constructPoints[i];
            pointCount = align.constructCount;
            break;
        case 5:
            kind = 2;
            centerX = align.centerX;
            centerY = align.centerY;
            break;
        case 6:
            kind = 3;
            curvePoints = align.curvePoints;
            ellipse = align.ellipse != 0;
            break;
        // The record keeps its former kind and values, so a caller cannot tell from it that
        // nothing was captured.
        default:
            break;
    }
}

void CSnapData::ApplyToAlign(CMangaAlign& align) const {
    // Done before the switch, so it holds for an unknown kind too.
    align.active = false;
    switch (kind) {
        case 0:
            align.SetSnapMode(1);
            align.parallelAngle = angle;
            break;
        case 1:
            align.SetSnapMode(4);
            align.radialKind = radialKind;
            align.centerX = centerX;
            align.centerY = centerY;
            for (int i = 0; i < 4; ++i) align.constructPoints[i] = points[i];
            align.constructCount = pointCount;
            break;
        case 2:
            align.SetSnapMode(5);
            align.centerX = centerX;
            align.centerY = centerY;
            break;
        case 3:
            align.SetSnapMode(6);
            align.curvePoints = curvePoints;
            align.curveWork = curvePoints;
            align.ellipse = ellipse ? 1 : 0;
            break;
        default:
            break;
    }
}

}  // namespace tavu
