/* Sends one OSC bundle of COUNT messages ADDRESS (no arguments) again and
 * again, RATE datagrams a second for SECONDS, from BIND to TARGET:PORT, and
 * prints how many it sent. The default is the flood of a valid command at
 * the size limit of a datagram: 2,707 /kelvane/play in 64,984 bytes.
 *
 *   osc_flood --target ADDRESS --bind ADDRESS [--port 8000] [--rate 100]
 *             [--seconds 60] [--count 2707] [--address /kelvane/play]
 *
 * Refuses targets outside 127.0.0.0/8 unless it runs in the private network
 * namespace (KELVANE_IN_NETNS=1), like the load tool. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

static size_t padded(size_t length)
{
    return (length + 3) & ~(size_t)3;
}

static void put32(unsigned char *p, uint32_t value)
{
    p[0] = (unsigned char)(value >> 24);
    p[1] = (unsigned char)(value >> 16);
    p[2] = (unsigned char)(value >> 8);
    p[3] = (unsigned char)value;
}

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

int main(int argc, char **argv)
{
    const char *target = NULL, *bind_to = NULL, *address = "/kelvane/play";
    int port = 8000, rate = 100, seconds = 60, count = 2707;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--target")) target = argv[i + 1];
        else if (!strcmp(argv[i], "--bind")) bind_to = argv[i + 1];
        else if (!strcmp(argv[i], "--address")) address = argv[i + 1];
        else if (!strcmp(argv[i], "--port")) port = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--rate")) rate = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--seconds")) seconds = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--count")) count = atoi(argv[i + 1]);
        else {
            fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (!target || !bind_to || port < 1 || port > 65535 || rate < 1 || seconds < 1 || count < 1) {
        fprintf(stderr, "usage: osc_flood --target ADDRESS --bind ADDRESS [--port 8000] [--rate 100]"
                        " [--seconds 60] [--count 2707] [--address /kelvane/play]\n");
        return 2;
    }
    struct sockaddr_in to = {.sin_family = AF_INET, .sin_port = htons((uint16_t)port)};
    struct sockaddr_in from = {.sin_family = AF_INET};
    if (inet_pton(AF_INET, target, &to.sin_addr) != 1 || inet_pton(AF_INET, bind_to, &from.sin_addr) != 1) {
        fprintf(stderr, "addresses must be IPv4\n");
        return 2;
    }
    const char *inside = getenv("KELVANE_IN_NETNS");
    if ((!inside || strcmp(inside, "1")) && (ntohl(to.sin_addr.s_addr) >> 24) != 127) {
        fprintf(stderr, "outside the private network namespace only loopback targets are allowed\n");
        return 2;
    }

    /* One message, then the bundle. */
    const size_t address_size = padded(strlen(address) + 1);
    const size_t message_size = address_size + 4; /* "," padded */
    const size_t size = 16 + (size_t)count * (4 + message_size);
    if (size > 65507) {
        fprintf(stderr, "%d messages make %zu bytes, more than a UDP datagram holds\n", count, size);
        return 2;
    }
    unsigned char *bundle = calloc(1, size);
    memcpy(bundle, "#bundle", 8);
    bundle[15] = 1; /* time tag: immediately */
    unsigned char *p = bundle + 16;
    for (int i = 0; i < count; ++i) {
        put32(p, (uint32_t)message_size);
        memcpy(p + 4, address, strlen(address));
        p[4 + address_size] = ',';
        p += 4 + message_size;
    }

    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0 || bind(fd, (struct sockaddr *)&from, sizeof from) != 0) {
        perror("socket");
        return 1;
    }
    const int64_t start = now_ns(), interval = 1000000000 / rate;
    long sent = 0, failed = 0;
    for (long n = 0; n < (long)rate * seconds; ++n) {
        const int64_t due = start + n * interval;
        struct timespec at = {.tv_sec = due / 1000000000, .tv_nsec = due % 1000000000};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL);
        if (sendto(fd, bundle, size, 0, (struct sockaddr *)&to, sizeof to) == (ssize_t)size)
            ++sent;
        else
            ++failed;
    }
    const double elapsed = (double)(now_ns() - start) / 1e9;
    printf("total %ld bundles of %d %s, %zu bytes each, %ld failed, %.1f/s\n", sent, count, address, size, failed,
           (double)sent / elapsed);
    free(bundle);
    close(fd);
    return 0;
}
