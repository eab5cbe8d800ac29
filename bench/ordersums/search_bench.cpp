// The order-graph search alone on a family list written by search_families.m:
// search_bench <file> [time limit s] [memory GB] [threads] [group size]. Prints the stages, the bound at the
// root, the first DAG's score, the best score and bound, states expanded and held, peak tables.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ordersums/ordergraph.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: search_bench <file> [time limit s] [memory GB] [threads] [group size]\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) return 2;
  int32_t head[2];
  uint64_t count = 0;
  if (std::fread(head, sizeof head, 1, in) != 1 || std::fread(&count, sizeof count, 1, in) != 1) return 2;
  const int32_t n = head[0], width = head[1];
  std::vector<int32_t> child(count), parents(count * width);
  std::vector<double> score(count);
  if (std::fread(child.data(), 4, count, in) != count ||
      std::fread(parents.data(), 4, parents.size(), in) != parents.size() ||
      std::fread(score.data(), 8, count, in) != count)
    return 2;
  std::fclose(in);
  dagk::SearchFamilies f;
  f.nNodes = n;
  f.count = count;
  f.width = width;
  f.child = child.data();
  f.parentNumbers = parents.data();
  f.score = score.data();
  dagk::SearchOptions o;
  o.timeLimit = argc > 2 ? std::atof(argv[2]) : 0;
  o.memoryBytes = static_cast<uint64_t>((argc > 3 ? std::atof(argv[3]) : 12) * 1e9);
  o.threads = argc > 4 ? std::atoi(argv[4]) : 4;
  if (argc > 5) o.groupSize = std::atoi(argv[5]);
  o.progress = [](const char* line) {
    std::printf("  %s\n", line);
    std::fflush(stdout);
  };
  std::printf("%s: %d nodes, %llu families\n", argv[1], n, static_cast<unsigned long long>(count));
  const dagk::Stopwatch clock;
  const dagk::SearchResult r = dagk::orderSearch(f, o);
  const double seconds = clock.seconds();
  const char* end = r.end == dagk::SearchEnd::kOptimal ? "optimal"
                    : r.end == dagk::SearchEnd::kTimeLimit ? "time limit" : "memory";
  std::printf("%s: %.2f s, score %.6f, bound %.6f, gap %.6g (%s)\n", argv[1], seconds, r.score, r.bound,
              r.bound - r.score, end);
  std::printf("  kept %zu, root bound %.6f, first DAG %.6f, expanded %llu, held %llu, tables %.2f GB\n",
              r.kept, r.rootBound, r.greedyScore, static_cast<unsigned long long>(r.expanded),
              static_cast<unsigned long long>(r.states), r.tableBytes / 1e9);
  std::printf("  stages: prune %.2f s, bounds %.2f s, search %.2f s\n", r.seconds[0], r.seconds[1], r.seconds[2]);
  return 0;
}
