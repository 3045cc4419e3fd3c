/* The frame grid in exact time for the benchmark's own C programs, written
 * apart from the generator's code: a yardstick must not borrow what it
 * measures. Frame n of a rate begins n periods after midnight (1/24, 1/25,
 * 1001/30000 or 1/30 s), rounded down to the nanosecond; "30 Drop" (type 2)
 * labels leave out frames 0 and 1 at each minute but every tenth. Indices
 * count frames since midnight, 0 .. grid_frames_per_day - 1. */
#pragma once

static const long long grid_numerator[4] = {125000000, 40000000, 100100000, 100000000}; /* ns a frame, over: */
static const long long grid_denominator[4] = {3, 1, 3, 3};

static inline int grid_type(int type) { return type >= 0 && type <= 3 ? type : 3; }
static inline int grid_fps(int type) { return type == 0 ? 24 : type == 1 ? 25 : 30; }
static inline long long grid_frames_per_day(int type) { return type == 2 ? 2589408 : 86400LL * grid_fps(type); }

/* Nanoseconds from midnight to the start of frame n. */
static inline long long grid_start(int type, long long n)
{
    type = grid_type(type);
    return n * grid_numerator[type] / grid_denominator[type];
}

/* The frame running t ns after midnight (t >= 0). */
static inline long long grid_frame_at(int type, long long t)
{
    type = grid_type(type);
    return ((t + 1) * grid_denominator[type] - 1) / grid_numerator[type];
}

/* The frame of a label. */
static inline long long grid_index(int type, int hour, int minute, int second, int frame)
{
    const long long minutes = hour * 60LL + minute;
    const long long counted = (minutes * 60 + second) * grid_fps(type) + frame;
    return type == 2 ? counted - 2 * (minutes - minutes / 10) : counted;
}

/* The label of frame n: frame, second, minute, hour, as ArtTimeCode has them. */
static inline void grid_label(int type, long long n, unsigned char *label)
{
    long long counted = n;
    if (type == 2) {
        const long long in_ten = n % 17982;
        counted += 18 * (n / 17982);
        if (in_ten >= 1800)
            counted += 2 * ((in_ten - 1800) / 1798 + 1);
    }
    const int fps = grid_fps(type);
    const long long seconds = counted / fps;
    label[0] = (unsigned char)(counted % fps);
    label[1] = (unsigned char)(seconds % 60);
    label[2] = (unsigned char)(seconds / 60 % 60);
    label[3] = (unsigned char)(seconds / 3600 % 24);
}
