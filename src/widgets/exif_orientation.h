// The values of a photo's EXIF orientation tag: how the stored pixels must be
// turned to show the picture upright.
#pragma once

enum class ExifOrientation {
    ORIENTATION_UNDEFINED = 0,
    ORIENTATION_NORMAL = 1,
    ORIENTATION_FLIP_HORIZONTAL = 2,
    ORIENTATION_ROTATE_180 = 3,
    ORIENTATION_FLIP_VERTICAL = 4,
    ORIENTATION_TRANSPOSE = 5,
    ORIENTATION_ROTATE_90 = 6,
    ORIENTATION_TRANSVERSE = 7,
    ORIENTATION_ROTATE_270 = 8,
};
