// The count tree: records of the worked example, edge shapes, queries against a direct count,
// the printer's exact text, the handle table and the query's stack depth.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "counttree/build.h"
#include "counttree/handles.h"
#include "counttree/print.h"
#include "counttree/query.h"
#include "host/interrupt.h"
#include "tests/host/tripped_probe.h"

namespace {

void* takeBlock(size_t bytes) { return std::malloc(bytes); }
void giveBlock(void* p) { std::free(p); }

// A data set in column-major order and the tree built from it in pool 0.
class Tree : public ::testing::Test {
 protected:
  void TearDown() override { dagk::cleanup(pools); }
  const dagk::ADNode* build(int32_t nRecords, std::vector<int32_t> arity, std::vector<double> values) {
    arity_ = std::move(arity);
    values_ = std::move(values);
    dagk::cleanupSingle(pools, 0);
    const dagk::CountData d{values_.data(), nRecords, static_cast<int32_t>(arity_.size()), arity_.data()};
    return dagk::buildCountTree(pools, 0, d);
  }
  // Records (1,1,1), (1,2,1), (2,2,2) over three binary variables.
  const dagk::ADNode* example() { return build(3, {2, 2, 2}, {1, 1, 2, 1, 2, 2, 1, 1, 2}); }
  std::vector<double> query(const dagk::ADNode* root, std::vector<int32_t> vars, std::vector<int32_t> ar) {
    int32_t cells = 1;
    for (int32_t a : ar) cells *= a;
    std::vector<double> t(static_cast<size_t>(cells), 0.0);
    dagk::queryCounts(root, vars.data(), ar.data(), static_cast<int32_t>(vars.size()), t.data());
    return t;
  }
  dagk::NodePools pools{{takeBlock, giveBlock}};
  std::vector<int32_t> arity_;
  std::vector<double> values_;
};

TEST_F(Tree, WorkedExampleRecords) {
  const dagk::ADNode* root = example();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->count, 3);
  ASSERT_EQ(root->nVary, 3);
  const int32_t mcv[] = {1, 2, 1};
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(root->vary[v]->var, v);
    EXPECT_EQ(root->vary[v]->nValues, 2);
    EXPECT_EQ(root->vary[v]->mcv, mcv[v]);
    EXPECT_EQ(root->vary[v]->child[mcv[v] - 1], nullptr);
  }
  const dagk::ADNode* a = root->vary[0]->child[1];  // variable 0 = 2: record (2,2,2)
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->count, 1);
  EXPECT_EQ(a->nVary, 2);
  const dagk::ADNode* b = root->vary[1]->child[0];  // variable 1 = 1: record (1,1,1)
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->nVary, 1);
  EXPECT_EQ(b->vary[0]->var, 2);
  const dagk::ADNode* c = root->vary[2]->child[1];
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count, 1);
  EXPECT_EQ(c->nVary, 0);
  // Carving order: an ADNode, then its vary array, then the first VaryNode, at falling addresses.
  EXPECT_LT(reinterpret_cast<const char*>(root->vary), reinterpret_cast<const char*>(root));
  EXPECT_LT(reinterpret_cast<const char*>(root->vary[0]), reinterpret_cast<const char*>(root->vary));
}

TEST_F(Tree, EdgeShapes) {
  {  // no records: mcv 1 and only empty slots
    const dagk::ADNode* root = build(0, {3, 2}, {});
    EXPECT_EQ(root->count, 0);
    for (int v = 0; v < 2; ++v) {
      EXPECT_EQ(root->vary[v]->mcv, 1);
      for (int k = 0; k < root->vary[v]->nValues; ++k) EXPECT_EQ(root->vary[v]->child[k], nullptr);
    }
    EXPECT_EQ(query(root, {0, 1}, {3, 2}), std::vector<double>(6, 0.0));
  }
  {  // one record: every mcv is its value, no children
    const dagk::ADNode* root = build(1, {3, 4, 2}, {2, 4, 1});
    const int32_t mcv[] = {2, 4, 1};
    for (int v = 0; v < 3; ++v) {
      EXPECT_EQ(root->vary[v]->mcv, mcv[v]);
      for (int k = 0; k < root->vary[v]->nValues; ++k) EXPECT_EQ(root->vary[v]->child[k], nullptr);
    }
  }
  {  // a tie: the lower value is the mcv, the higher one gets the child
    const dagk::ADNode* root = build(4, {3}, {3, 2, 2, 3});
    EXPECT_EQ(root->vary[0]->mcv, 2);
    EXPECT_EQ(root->vary[0]->child[1], nullptr);
    ASSERT_NE(root->vary[0]->child[2], nullptr);
    EXPECT_EQ(root->vary[0]->child[2]->count, 2);
    EXPECT_EQ(query(root, {0}, {3}), (std::vector<double>{0, 2, 2}));
  }
  {  // no columns
    const dagk::ADNode* root = build(5, {}, {});
    EXPECT_EQ(root->count, 5);
    EXPECT_EQ(root->nVary, 0);
    EXPECT_EQ(query(root, {}, {}), std::vector<double>{5});
  }
}

TEST_F(Tree, WorkedExampleTables) {
  const dagk::ADNode* root = example();
  EXPECT_EQ(query(root, {0, 1}, {2, 2}), (std::vector<double>{1, 0, 1, 1}));
  EXPECT_EQ(query(root, {2}, {2}), (std::vector<double>{2, 1}));
  std::vector<double> want(8, 0.0);
  want[0] = want[2] = want[7] = 1;  // (1,1,1), (1,2,1), (2,2,2)
  EXPECT_EQ(query(root, {0, 1, 2}, {2, 2, 2}), want);
}

// Every subset query of up to three variables equals a direct count, over seeded random data
// with correlated columns, so that most common values differ from branch to branch.
TEST_F(Tree, QueriesMatchADirectCount) {
  std::mt19937 rng(20261230);
  for (int trial = 0; trial < 40; ++trial) {
    const int32_t nRecords = std::uniform_int_distribution<int32_t>(0, 300)(rng);
    const int32_t nNodes = std::uniform_int_distribution<int32_t>(1, 6)(rng);
    std::vector<int32_t> arity(nNodes);
    for (int32_t& a : arity) a = std::uniform_int_distribution<int32_t>(1, 4)(rng);
    std::vector<double> values(static_cast<size_t>(nRecords) * nNodes);
    for (int32_t r = 0; r < nRecords; ++r) {
      for (int32_t v = 0; v < nNodes; ++v) {
        int32_t k = std::uniform_int_distribution<int32_t>(1, arity[v])(rng);
        if (v > 0 && rng() % 3 != 0) k = std::min<int32_t>(arity[v], static_cast<int32_t>(values[(v - 1) * nRecords + r]));
        values[static_cast<size_t>(v) * nRecords + r] = k;
      }
    }
    const std::vector<double> data = values;
    const dagk::ADNode* root = build(nRecords, arity, values);
    ASSERT_NE(root, nullptr);
    for (uint32_t mask = 1; mask < (1u << nNodes); ++mask) {
      if (__builtin_popcount(mask) > 3) continue;
      std::vector<int32_t> vars, ar;
      for (int32_t v = 0; v < nNodes; ++v)
        if (mask & (1u << v)) vars.push_back(v), ar.push_back(arity[v]);
      std::vector<double> want(query(root, vars, ar).size(), 0.0);
      for (int32_t r = 0; r < nRecords; ++r) {
        size_t cell = 0, stride = 1;
        for (size_t i = 0; i < vars.size(); ++i) {
          cell += (static_cast<size_t>(data[static_cast<size_t>(vars[i]) * nRecords + r]) - 1) * stride;
          stride *= ar[i];
        }
        want[cell] += 1;
      }
      ASSERT_EQ(query(root, vars, ar), want) << "trial " << trial << " mask " << mask;
    }
  }
}

void appendLine(void* context, const char* line) { *static_cast<std::string*>(context) += line; }

TEST_F(Tree, PrinterText) {
  std::string text;
  dagk::printTree(example(), appendLine, &text);
  EXPECT_EQ(text,
            "AD 3 3 \n\tVARY 1 2 [0] \n\t\tNULL\n\t\tAD 1 2 \n\t\t\tVARY 2 2 [1] \n\t\t\t\tNULL\n"
            "\t\t\t\tNULL\n\t\t\tVARY 2 2 [2] \n\t\t\t\tNULL\n\t\t\t\tNULL\n\tVARY 2 2 [1] \n"
            "\t\tAD 1 1 \n\t\t\tVARY 1 2 [2] \n\t\t\t\tNULL\n\t\t\t\tNULL\n\t\tNULL\n"
            "\tVARY 1 2 [2] \n\t\tNULL\n\t\tAD 1 0 \n");
  text.clear();
  dagk::printTree(build(4, {}, {}), appendLine, &text);
  EXPECT_EQ(text, "AD 4 0 \n");
}

TEST_F(Tree, FailedBlockEndsTheBuild) {
  dagk::NodePools starved{{[](size_t) -> void* { return nullptr; }, giveBlock}};
  const std::vector<int32_t> arity{2};
  const std::vector<double> values{1, 2};
  EXPECT_EQ(dagk::buildCountTree(starved, 0, {values.data(), 2, 1, arity.data()}), nullptr);
  EXPECT_EQ(starved.PoolBase[0], nullptr);
}

// Binary counting over 2^14 records makes paths as deep as the builder and printer ever go.
TEST_F(Tree, DeepestPathsStayShallow) {
  const int32_t bits = 14, nRecords = 1 << bits;
  std::vector<double> values(static_cast<size_t>(nRecords) * bits);
  for (int32_t v = 0; v < bits; ++v)
    for (int32_t r = 0; r < nRecords; ++r) values[static_cast<size_t>(v) * nRecords + r] = 1 + ((r >> v) & 1);
  const dagk::ADNode* root = build(nRecords, std::vector<int32_t>(bits, 2), values);
  int depth = 0;
  for (const dagk::ADNode* n = root; n->nVary > 0; ++depth) n = n->vary[0]->child[1];
  EXPECT_EQ(depth, bits);  // each step halves the records
}

// The longest query a call accepts must fit a small thread stack, far below the host's.
constexpr size_t kSmallStack = 1 << 20;

TEST_F(Tree, LongestQueryFitsASmallStack) {
  const int32_t n = dagk::kMaxQueryLength;
  struct Job { const dagk::ADNode* root; std::vector<int32_t> vars, ar; double cell; } job;
  job.root = build(3, std::vector<int32_t>(n, 1), std::vector<double>(3 * static_cast<size_t>(n), 1.0));
  for (int32_t i = 0; i < n; ++i) job.vars.push_back(i), job.ar.push_back(1);
  job.cell = 0;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kSmallStack);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    Job* j = static_cast<Job*>(p);
    dagk::queryCounts(j->root, j->vars.data(), j->ar.data(), static_cast<int32_t>(j->vars.size()), &j->cell);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(job.cell, 3);
}

TEST(Handles, GiveRetireAndForge) {
  dagk::ADNode a{}, b{};
  dagk::HandleState state;
  const uint32_t h1 = dagk::newHandle(1, &a);
  const uint32_t h2 = dagk::newHandle(2, &b);
  EXPECT_NE(h1, 0u);
  EXPECT_GT(h2, h1);
  EXPECT_EQ(dagk::findTree(h1, &state), &a);
  EXPECT_EQ(state, dagk::HandleState::Live);
  const uint32_t h3 = dagk::newHandle(1, &b);  // rebuilding pool 1 retires h1
  EXPECT_EQ(dagk::findTree(h1, &state), nullptr);
  EXPECT_EQ(state, dagk::HandleState::Retired);
  EXPECT_EQ(dagk::findTree(h3, &state), &b);
  dagk::retireHandle(2);
  EXPECT_EQ(dagk::findTree(h2, &state), nullptr);
  EXPECT_EQ(state, dagk::HandleState::Retired);
  EXPECT_EQ(dagk::findTree(0, &state), nullptr);
  EXPECT_EQ(state, dagk::HandleState::NeverGiven);
  EXPECT_EQ(dagk::findTree(h3 + 1000, &state), nullptr);
  EXPECT_EQ(state, dagk::HandleState::NeverGiven);
  EXPECT_EQ(dagk::newHandle(dagk::POOLNUM, &a), 0u);
  EXPECT_EQ(dagk::newHandle(-1, &a), 0u);
}

// An interrupted build throws out of the recursion soon after the probe trips; the pool then
// holds the partial tree, which emptying gives back whole (the entry unit empties it).
TEST_F(Tree, AnInterruptedBuildStopsSoon) {
  const int32_t nRecords = 200000, nVars = 14;
  std::mt19937 rng(5);
  std::vector<double> values(static_cast<size_t>(nRecords) * nVars);
  for (double& v : values) v = 1.0 + static_cast<double>(rng() % 2);
  std::vector<int32_t> arity(nVars, 2);
  const dagk::CountData d{values.data(), nRecords, nVars, arity.data()};
  {
    dagk_test::TimedProbe probe(0.02);
    EXPECT_THROW(dagk::buildCountTree(pools, 0, d), dagk::Interrupted);
    EXPECT_LT(probe.latency(), dagk_test::kStopLatency);
  }
  dagk::cleanupSingle(pools, 0);
  EXPECT_NE(dagk::buildCountTree(pools, 0, d), nullptr);
}

}  // namespace
