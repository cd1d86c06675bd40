// The zoom factors a view steps through, ascending. The in-between steps are 1.33 times a power of
// one half held as a float, so stepping lands on exactly these doubles and the comparisons that
// find a step can be exact.
#include "view/zoom_steps.h"

namespace tavu {

void AppendZoomSteps(std::vector<double>* steps) {
    for (int k = 6; k >= 1; --k) {
        const float power = 1.0f / float(1 << k);
        steps->push_back(double(power));
        steps->push_back(double(power) * 1.33);
    }
    static const double kEnlarged[] = {1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};
    for (double z : kEnlarged) steps->push_back(z);
}

}  // namespace tavu
