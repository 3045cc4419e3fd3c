/* Receives every ArtTimeCode that crosses a veth peer, with the kernel's
 * receive timestamp (SO_TIMESTAMPNS), and reports for each sender, told apart
 * by destination port, how late each value came against the start of its
 * frame in the local time of day (on the rate's exact grid, frame_grid.h),
 * how far the time between two consecutive values is off the time between
 * their frames, and the frames skipped or repeated. Reads
 * the CPU time of every thread of the given processes at the start and at
 * the end. A sender that sends each value AFTER_NS after its frame starts
 * (NAME=PORT+AFTER_NS) is measured from that instant.
 *
 *   timecode_receiver INTERFACE SECONDS NAME=PORT[+AFTER_NS]... [--cpu NAME=PID]...
 *
 * Runs only inside scripts/netns.sh. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dirent.h>
#include <errno.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "frame_grid.h"

/* Listens on a packet socket and matches each time code packet to a source by its port. It works
   in two phases, told apart by whether start is set: at first packets only mark their source as
   heard; once all are heard, the threads' CPU times are sampled and the measuring window opens.
   From then on record() turns each packet into lateness and spacing samples, which grow in arrays
   held by the source. When the window closes, the CPU times are sampled again, and the arrays are
   sorted in place for the percentiles. */
#define NS 1000000000LL
#define DAY_NS (86400LL * NS)
#define MAX_SOURCES 4
#define MAX_PROCESSES 4
#define MAX_THREADS 64

/* Has to start zeroed: append() takes a null array with zero capacity as its empty state. */
struct source {
    const char *name;
    int port;
    long long after; /* ns, where the sender aims behind each frame start */
    long long *late; /* ns */
    size_t count, capacity;
    long long *spacing; /* ns off, either way, between consecutive frames */
    size_t spacing_count, spacing_capacity;
    /* In the waiting phase last_index is only a flag, -1 for silent and 0 for heard. In the window
       it is the frame of the latest value, with -1 for none yet; last_rx means something only when
       it is not -1. */
    long long last_index, last_rx;
    /* skipped counts frames, repeated counts values: a jump of 4 frames adds 3 to skipped, a step
       back of any size adds 1 to repeated. */
    long long skipped, repeated;
};

struct thread_cpu {
    int tid;
    char comm[64];
    long long start_ns, end_ns;
    int sampled; /* 1 at the start, 2 at the end too */
};

struct process {
    const char *name;
    int pid;
    struct thread_cpu threads[MAX_THREADS];
    int thread_count;
};

static long long now_ns(clockid_t id)
{
    struct timespec ts;
    clock_gettime(id, &ts);
    return (long long)ts.tv_sec * NS + ts.tv_nsec;
}

/* Run time of one thread: schedstat's nanoseconds, else stat's ticks. */
static long long thread_cpu_ns(int pid, int tid, char *comm, size_t comm_size)
{
    char path[128], line[1024];
    snprintf(path, sizeof path, "/proc/%d/task/%d/stat", pid, tid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    if (!fgets(line, sizeof line, f)) {
        fclose(f);
        return -1;
    }
    fclose(f);
    /* A thread's name may itself hold blanks and brackets, so it ends at the last closing bracket,
       and fields are counted only from there. */
    char *open = strchr(line, '('), *close = strrchr(line, ')');
    if (!open || !close)
        return -1;
    snprintf(comm, comm_size, "%.*s", (int)(close - open - 1), open + 1);
    unsigned long long utime = 0, stime = 0;
    /* After the name: state is field 3, utime 14, stime 15. */
    char *p = close + 2;
    /* p starts at field 3; eleven moves past a blank bring it to field 14. It turns NULL if the
       line is too short. */
    for (int field = 3; field < 14 && p; ++field)
        p = strchr(p, ' ') ? strchr(p, ' ') + 1 : NULL;
    if (!p || sscanf(p, "%llu %llu", &utime, &stime) != 2)
        return -1;
    snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", pid, tid);
    f = fopen(path, "r");
    unsigned long long run = 0;
    if (f && fscanf(f, "%llu", &run) == 1) {
        fclose(f);
        return (long long)run;
    }
    if (f)
        fclose(f);
    /* At 100 ticks a second one tick is 10,000,000 ns, so 25 ticks make 250 ms. */
    return (long long)((utime + stime) * (NS / sysconf(_SC_CLK_TCK)));
}

/* Called once with at_end 0 and once with 1; threads are matched between the calls by tid. A
   process whose task directory cannot be opened is left as it was. */
static void sample(struct process *process, int at_end)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", process->pid);
    DIR *dir = opendir(path);
    if (!dir)
        return;
    struct dirent *entry;
    while ((entry = readdir(dir))) {
        /* "." and ".." turn into 0 here and are passed over. */
        const int tid = atoi(entry->d_name);
        if (tid <= 0)
            continue;
        char comm[64];
        const long long cpu = thread_cpu_ns(process->pid, tid, comm, sizeof comm);
        if (cpu < 0)
            continue;
        struct thread_cpu *thread = NULL;
        for (int i = 0; i < process->thread_count; ++i)
            if (process->threads[i].tid == tid)
                thread = &process->threads[i];
        if (!thread) {
            /* A full table drops new threads only; the scan goes on because threads already in it
               may still follow. */
            if (process->thread_count == MAX_THREADS)
                continue;
            thread = &process->threads[process->thread_count++];
            thread->tid = tid;
            thread->start_ns = 0; /* a thread born during the run counts whole */
        }
        snprintf(thread->comm, sizeof thread->comm, "%s", comm);
        if (at_end) {
            thread->end_ns = cpu;
            thread->sampled = 2;
        } else {
            thread->start_ns = cpu;
            thread->sampled = 1;
        }
    }
    closedir(dir);
}

/* Compares instead of subtracting, as a difference of two long long values may not fit the int
   that qsort expects. */
static int compare(const void *a, const void *b)
{
    const long long x = *(const long long *)a, y = *(const long long *)b;
    return x < y ? -1 : x > y;
}

/* Needs ascending order. Picks the nearest rank without interpolating: of 200 values, 0.99 gives
   197.01 and so index 197; 0 is the smallest and 1 the largest. */
static double ms_at(const long long *sorted, size_t count, double p)
{
    if (!count)
        return 0;
    size_t i = (size_t)(p * (double)(count - 1) + 0.5);
    return (double)sorted[i < count ? i : count - 1] / 1e6;
}

/* Capacity goes 4096, 8192 and so on. The array is passed by address because realloc may move it. */
static void append(long long **values, size_t *count, size_t *capacity, long long value)
{
    if (*count == *capacity) {
        *capacity = *capacity ? *capacity * 2 : 4096;
        *values = realloc(*values, *capacity * sizeof **values);
    }
    (*values)[(*count)++] = value;
}

/* tc is the start of the Art-Net payload and must hold at least 19 bytes. Called only inside the
   window, in order of arrival, since each value is judged against the one before. */
static void record(struct source *s, const unsigned char *tc, long long rx_realtime)
{
    const int frame = tc[14], second = tc[15], minute = tc[16], hour = tc[17], type = grid_type(tc[18]);
    time_t rx_seconds = (time_t)(rx_realtime / NS);
    struct tm local;
    localtime_r(&rx_seconds, &local);
    /* Local time of day in nanoseconds. 23:30 UTC with an offset of 3600 s gives 88200 s, which
       wraps to 1800 s, or 00:30. Adding a day before the second remainder keeps the result from
       going negative. */
    const long long rx_day = (((long long)rx_seconds + local.tm_gmtoff) % 86400 + 86400) % 86400 * NS + rx_realtime % NS;
    const long long index = grid_index(type, hour, minute, second, frame);
    /* With a frame start at 40 ms and an aim 5 ms behind it, an arrival at 45.3 ms is 0.3 ms late. */
    long long late = rx_day - grid_start(type, index) - s->after;
    /* Value and arrival may lie on either side of midnight. A frame that starts at 23:59:59.960
       and arrives at 00:00:00.002 comes out almost a day early; adding the day makes it 42 ms
       late. */
    if (late > DAY_NS / 2)
        late -= DAY_NS;
    else if (late < -DAY_NS / 2)
        late += DAY_NS;
    append(&s->late, &s->count, &s->capacity, late);

    const long long frames = grid_frames_per_day(type);
    if (s->last_index >= 0) {
        /* Taken round the day, so frame 0 after the day's last frame is a step of 1. */
        const long long step = ((index - s->last_index) % frames + frames) % frames;
        /* More than half a day forward is read as a step back: with 2,160,000 frames a day, 98
           after 100 gives 2,159,998. */
        if (step == 0 || step > frames / 2)
            ++s->repeated;
        else
            s->skipped += step - 1;
        /* Consecutive frames within the day: their spacing against the grid's. */
        if (step == 1 && index > 0) {
            /* The expected gap comes from the two frame starts themselves. The sender's offset is
               the same for both values and drops out. Arrivals 41.2 ms or 38.8 ms apart on a 40 ms
               gap both give 1.2 ms. Frame 0 is left out, as it has no predecessor within its day. */
            const long long off = (rx_realtime - s->last_rx) - (grid_start(type, index) - grid_start(type, index - 1));
            append(&s->spacing, &s->spacing_count, &s->spacing_capacity, off < 0 ? -off : off);
        }
    }
    /* Kept after a repeat or a step back too, so the next step counts from the latest arrival. */
    s->last_index = index;
    s->last_rx = rx_realtime;
}

int main(int argc, char **argv)
{
    const char *netns = getenv("KELVANE_IN_NETNS");
    if (!netns || strcmp(netns, "1") != 0 || argc < 4) {
        fprintf(stderr, "usage inside scripts/netns.sh: timecode_receiver INTERFACE SECONDS NAME=PORT[+AFTER_NS]... "
                        "[--cpu NAME=PID]...\n");
        return 2;
    }
    struct source sources[MAX_SOURCES] = {{0}};
    struct process processes[MAX_PROCESSES] = {{0}};
    int source_count = 0, process_count = 0;
    for (int i = 3; i < argc; ++i) {
        const int is_cpu = strcmp(argv[i], "--cpu") == 0 && i + 1 < argc;
        char *arg = is_cpu ? argv[++i] : argv[i];
        char *equals = strchr(arg, '=');
        /* Arguments without "=" are passed over silently, as are sources and processes beyond the
           limits. */
        if (!equals)
            continue;
        *equals = 0;
        if (is_cpu && process_count < MAX_PROCESSES) {
            processes[process_count].name = arg;
            processes[process_count++].pid = atoi(equals + 1);
        } else if (!is_cpu && source_count < MAX_SOURCES) {
            sources[source_count].name = arg;
            /* The zero from the initialiser would already mean heard. */
            sources[source_count].last_index = -1;
            /* In "NAME=9000+5000000" atoi stops at the plus sign, so the port is 9000 and the
               offset 5 ms. */
            const char *plus = strchr(equals + 1, '+');
            sources[source_count].after = plus ? atoll(plus + 1) : 0;
            sources[source_count++].port = atoi(equals + 1);
        }
    }

    /* On a packet socket SOCK_DGRAM strips the link-layer header, so each buffer starts with the
       IP header. */
    const int fd = socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_IP));
    struct sockaddr_ll at = {.sll_family = AF_PACKET, .sll_protocol = htons(ETH_P_IP),
                             .sll_ifindex = (int)if_nametoindex(argv[1])};
    const int on = 1;
    /* Wakes recvmsg every 200 ms on a quiet line, so that the loop can check its deadline. */
    struct timeval poll_every = {0, 200000};
    if (fd < 0 || !at.sll_ifindex || bind(fd, (struct sockaddr *)&at, sizeof at) != 0
        || setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0
        || setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &poll_every, sizeof poll_every) != 0) {
        perror("timecode_receiver");
        return 1;
    }

    /* The window opens when every sender has been heard, so a slow start
     * is not counted as lateness or as CPU. */
    const double seconds = atof(argv[2]);
    /* end is first the limit for hearing every sender, one minute, and is set anew when the window
       opens. */
    long long start = 0, end = now_ns(CLOCK_MONOTONIC) + 60 * NS;
    unsigned char buffer[2048];
    char control[256];
    while (now_ns(CLOCK_MONOTONIC) < end) {
        struct iovec iov = {buffer, sizeof buffer};
        /* Built afresh for each packet because recvmsg overwrites the control length with what it
           used. */
        struct msghdr msg = {.msg_iov = &iov, .msg_iovlen = 1, .msg_control = control,
                             .msg_controllen = sizeof control};
        const ssize_t got = recvmsg(fd, &msg, 0);
        /* A timeout and an error are treated alike: the loop goes round until the deadline. */
        if (got < 0)
            continue;
        long long rx = -1;
        for (struct cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                struct timespec ts;
                /* Copied rather than cast, as control data need not be aligned for a timespec. */
                memcpy(&ts, CMSG_DATA(c), sizeof ts);
                rx = (long long)ts.tv_sec * NS + ts.tv_nsec;
            }
        /* The low four bits count 32-bit words: 0x45 means a header of 20 bytes. */
        const size_t ihl = (size_t)(buffer[0] & 0x0F) * 4;
        /* Keeps IPv4 packets carrying UDP (protocol 17) that have a timestamp and room for the
           headers and 20 bytes of payload, 48 bytes with a plain IP header. The reads below rely
           on this. */
        if (rx < 0 || got < 20 || (buffer[0] >> 4) != 4 || buffer[9] != 17 || (size_t)got < ihl + 8 + 20)
            continue;
        const unsigned char *udp = buffer + ihl;
        const unsigned char *payload = udp + 8;
        /* Destination port, high byte first: 0x19 0x36 is 6454. */
        const int port = udp[2] << 8 | udp[3];
        /* The opcode travels low byte first, so 0x00 0x97 is 0x9700. */
        if (memcmp(payload, "Art-Net\0", 8) != 0 || payload[8] != 0x00 || payload[9] != 0x97)
            continue;
        int heard = 0;
        for (int i = 0; i < source_count; ++i) {
            if (sources[i].port == port) {
                if (start)
                    record(&sources[i], payload, rx);
                else
                    sources[i].last_index = 0; /* heard */
            }
            heard += sources[i].last_index >= 0;
        }
        /* The packet that completes the set only opens the window and is not measured itself. */
        if (!start && heard == source_count) {
            /* Clears the heard flags; a 0 left here would be taken for frame 0 and the first value
               counted as a huge skip. */
            for (int i = 0; i < source_count; ++i)
                sources[i].last_index = -1;
            for (int i = 0; i < process_count; ++i)
                sample(&processes[i], 0);
            start = now_ns(CLOCK_MONOTONIC);
            end = start + (long long)(seconds * 1e9);
        }
    }
    if (!start) {
        fprintf(stderr, "timecode_receiver: not every sender was heard within a minute\n");
        return 1;
    }
    /* Measured, not taken from the argument, as the last wait may run past the deadline; the CPU
       shares are divided by it. */
    const double elapsed = (double)(now_ns(CLOCK_MONOTONIC) - start) / 1e9;
    for (int i = 0; i < process_count; ++i)
        sample(&processes[i], 1);

    printf("%.1f s on %s, lateness = kernel receive time minus the start of the value's frame"
           " (for the sender, the instant it aims at); spacing = time between consecutive values off the"
           " time between their frames, either way\n", elapsed, argv[1]);
    for (int i = 0; i < source_count; ++i) {
        struct source *s = &sources[i];
        /* ms_at() needs sorted values; the order of arrival is lost here and no longer needed. */
        qsort(s->late, s->count, sizeof *s->late, compare);
        printf("%-8s values %6zu  lateness ms p50 %.3f  p99 %.3f  max %.3f  min %.3f  skipped %lld  repeated %lld\n",
               s->name, s->count, ms_at(s->late, s->count, 0.5), ms_at(s->late, s->count, 0.99),
               ms_at(s->late, s->count, 1.0), ms_at(s->late, s->count, 0.0), s->skipped, s->repeated);
    }
    for (int i = 0; i < source_count; ++i) {
        struct source *s = &sources[i];
        /* May hold fewer entries than there are values, since only directly consecutive frames
           give a spacing. */
        qsort(s->spacing, s->spacing_count, sizeof *s->spacing, compare);
        printf("%-8s spacing %5zu  error ms p50 %.3f  p99 %.3f  max %.3f\n", s->name, s->spacing_count,
               ms_at(s->spacing, s->spacing_count, 0.5), ms_at(s->spacing, s->spacing_count, 0.99),
               ms_at(s->spacing, s->spacing_count, 1.0));
    }
    for (int i = 0; i < process_count; ++i) {
        struct process *p = &processes[i];
        long long total = 0;
        for (int t = 0; t < p->thread_count; ++t)
            if (p->threads[t].sampled == 2) /* one that ended took its time along */
                total += p->threads[t].end_ns - p->threads[t].start_ns;
        /* Dividing nanoseconds by 1e7 gives percent of a second: 150 ms of CPU over 10 s is 1.5 %.
           The sum over several threads can pass 100 %. */
        printf("%-8s CPU %.2f %% of one core", p->name, (double)total / 1e7 / elapsed);
        for (int t = 0; t < p->thread_count; ++t) {
            const long long used = p->threads[t].end_ns - p->threads[t].start_ns;
            /* Threads are listed singly only if there is more than one, and only those seen at the
               end that used time. */
            if (p->thread_count > 1 && p->threads[t].sampled == 2 && used > 0)
                printf("; %s %.2f %%", p->threads[t].comm, (double)used / 1e7 / elapsed);
        }
        printf("\n");
    }
    return 0;
}
