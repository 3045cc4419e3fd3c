/* Waits for the first ArtTimeCode on UDP port 6454 and prints the instant it
 * came (CLOCK_REALTIME, nanoseconds), or "none" when none came in time.
 * Prints "ready" on standard error once it listens.
 *
 *   first_timecode TIMEOUT_SECONDS
 *
 * Runs only inside scripts/netns.sh. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2 || !getenv("KELVANE_IN_NETNS")) {
        fprintf(stderr, "usage: first_timecode TIMEOUT_SECONDS (inside scripts/netns.sh)\n");
        return 2;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in address = {.sin_family = AF_INET, .sin_port = htons(6454), .sin_addr.s_addr = INADDR_ANY};
    if (bind(fd, (struct sockaddr *)&address, sizeof address) != 0) {
        perror("bind");
        return 1;
    }
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += atoi(argv[1]);
    fputs("ready\n", stderr);
    for (;;) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec))
            break;
        struct timeval wait = {.tv_sec = 0, .tv_usec = 100000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        unsigned char packet[64];
        const ssize_t got = recv(fd, packet, sizeof packet, 0);
        if (got == 20 && memcmp(packet, "Art-Net\0", 8) == 0 && packet[8] == 0x00 && packet[9] == 0x97) {
            struct timespec at;
            clock_gettime(CLOCK_REALTIME, &at);
            printf("%lld\n", (long long)at.tv_sec * 1000000000LL + at.tv_nsec);
            return 0;
        }
    }
    puts("none");
    return 1;
}
