/* The least a time code sender can do: sleep with clock_nanosleep(TIMER_ABSTIME)
 * to the start of each frame of the local time of day and broadcast the same
 * 20-byte ArtTimeCode the generator sends. The yardstick of the end-to-end
 * benchmark; frames start where the generator's do, on the rate's exact
 * grid (frame_grid.h).
 *
 * --after NS sends each value that long after its frame starts, so that it
 * does not meet the generator's datagram in the kernel: one sender would
 * find the network path's memory warm from the other, and they would
 * contend for its locks.
 * --listen makes it the least an Art-Net node does: its socket is bound to
 * PORT on every address, as a node's must be to hear polls, so Linux brings
 * the local copy of each of its broadcasts back to it; a socket filter drops
 * the copies in the kernel, as the generator's node drops its own.
 *
 *   timecode_sender [--after NS] [--listen] BROADCAST PORT TYPE SECONDS
 *
 * Runs only inside scripts/netns.sh. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <linux/filter.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "frame_grid.h"

#define NS 1000000000LL

int main(int argc, char **argv)
{
    long long after = 0;
    int listen = 0, first = 1;
    for (; first < argc && strncmp(argv[first], "--", 2) == 0; ++first) {
        if (strcmp(argv[first], "--after") == 0 && first + 1 < argc)
            after = atoll(argv[++first]);
        else if (strcmp(argv[first], "--listen") == 0)
            listen = 1;
        else
            break;
    }
    const char *netns = getenv("KELVANE_IN_NETNS");
    if (!netns || strcmp(netns, "1") != 0 || argc - first != 4) {
        fprintf(stderr, "usage inside scripts/netns.sh: timecode_sender [--after NS] [--listen] BROADCAST PORT TYPE SECONDS\n");
        return 2;
    }
    argv += first - 1;
    const int type = grid_type(atoi(argv[3]));
    const int fps = grid_fps(type);
    const long long seconds = atoll(argv[4]);
    /* Further on, a late wake could find the next frame begun and skip it. */
    if (after < 0 || after > NS / fps / 2) {
        fprintf(stderr, "timecode_sender: --after must lie within the first half of a frame\n");
        return 2;
    }

    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    struct sockaddr_in to = {.sin_family = AF_INET, .sin_port = htons((uint16_t)atoi(argv[2]))};
    if (fd < 0 || inet_pton(AF_INET, argv[1], &to.sin_addr) != 1) {
        perror("timecode_sender");
        return 1;
    }
    if (listen) {
        const struct sockaddr_in any = {.sin_family = AF_INET, .sin_port = to.sin_port};
        struct sock_filter drop = BPF_STMT(BPF_RET | BPF_K, 0);
        const struct sock_fprog filter = {1, &drop};
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, (const struct sockaddr *)&any, sizeof any) != 0
            || setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter) != 0) {
            perror("timecode_sender");
            return 1;
        }
    }

    unsigned char packet[20] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x97, 0, 14};
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const long long end = now.tv_sec + seconds;
    for (;;) {
        clock_gettime(CLOCK_REALTIME, &now);
        if (now.tv_sec >= end)
            break;
        struct tm local;
        localtime_r(&now.tv_sec, &local);
        const long long offset = local.tm_gmtoff;
        /* Local time of day in ns, and the next frame start after it (at
         * drop-frame the day's labels end 86.4 ms before midnight: the next
         * is then midnight's). */
        const long long day = ((now.tv_sec + offset) % 86400) * NS + now.tv_nsec;
        const long long perDay = grid_frames_per_day(type);
        const long long next = grid_frame_at(type, day) + 1;
        const long long nextStart = next < perDay ? grid_start(type, next) : 86400 * NS;
        const long long at = (long long)now.tv_sec * NS + now.tv_nsec + (nextStart - day) + after;
        const struct timespec wake = {at / NS, at % NS};
        while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &wake, NULL) == EINTR) {
        }
        grid_label(type, next < perDay ? next : 0, packet + 14);
        packet[18] = (unsigned char)type;
        sendto(fd, packet, sizeof packet, 0, (struct sockaddr *)&to, sizeof to);
    }
    close(fd);
    return 0;
}
