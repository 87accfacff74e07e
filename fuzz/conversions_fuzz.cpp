// The number and vector conversions: anything parses or gives the default,
// and what the writers make reads back exactly.
#include <cmath>

#include "fuzz_target.h"
#include "widgets/conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    (void)Conversions::StringToInt(text, 7);
    const engine::Vec3 three = Conversions::StringToVector3(text, engine::Vec3{1, 2, 3});
    (void)Conversions::StringToVector3(text, engine::Vec2{1, 2});
    const Quaternion q = Conversions::StringToQuaternion(text, Quaternion{});
    const engine::Vec3 back = Conversions::StringToVector3(Conversions::Vector3ToString(three), engine::Vec3{9, 9, 9});
    if (back.x != three.x || back.y != three.y || back.z != three.z) std::abort();
    const Quaternion q2 = Conversions::StringToQuaternion(Conversions::QuaternionToString(q), Quaternion{9, 9, 9, 9});
    if (!(q2 == q)) std::abort();
    return 0;
}
