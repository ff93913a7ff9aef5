/*
 * Both steppers walk the nine decimal digits from the lowest, taking each one as (v / scale) % 10
 * while scale grows tenfold.
 */
#include "display/DigitStepper.h"

namespace {

constexpr int kMax = 999999999;

bool InRange(int v) { return v >= 0 && v <= kMax; }

}  // namespace

int StepDigitsTowards(int a, int b)
{
    if (!InRange(a) || !InRange(b))
        return b;
    int result = 0, scale = 1;
    for (int i = 0; i < 9; ++i, scale *= 10) {
        const int da = (a / scale) % 10, db = (b / scale) % 10;
        int d = db;
        if (da != db)
            d = a <= b ? (db + 9) % 10 : (db + 1) % 10;
        result += d * scale;
    }
    return result;
}

int StepLowestDigit(int a, int b)
{
    if (!InRange(a) || !InRange(b))
        return b;
    if (a > b) {
        for (int i = 0, scale = 1; i < 9; ++i, scale *= 10) {
            const int da = (a / scale) % 10, db = (b / scale) % 10;
            // E.g. a = 150, b = 120: the tens are the first digits to differ, giving 120 - 20 + 30
            // = 130.
            if (da != db)
                return b - db * scale + ((db + 1) % 10) * scale;
        }
        return b;
    }
    if (a < 100000000 && b < 100000000)
        return b - 1;
    return b;
}
