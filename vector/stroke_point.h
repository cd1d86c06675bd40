// One point of a brush-stroke object: canvas position and the pen pressure there.
#pragma once

namespace tavu {

struct CStrokePoint {
    double x = 0;
    double y = 0;
    double pressure = 0;
};

}  // namespace tavu
