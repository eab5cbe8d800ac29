// queryCountTree: the contingency table of a list of variables, read from a count tree.
#include <cstdint>
#include <vector>

#include "counttree/args.h"
#include "counttree/query.h"
#include "host/mexhost.h"

namespace {

enum { IN_HANDLE, IN_VARS, IN_ARITIES };
enum { OUT_TABLE };

// The system's own usage text, kept as it is: it names growCountTree and its data argument,
// though the call is queryCountTree's.
constexpr const char* kUsage = "usage: growCountTree( data, queryVars, arities)";

// 0-based variable numbers, each a column of the tree's data, strictly increasing: the walk finds
// each one among the VaryNodes of the node reached for it only in that order.
std::vector<int32_t> readQuery(const mxArray* arg, const dagk::ADNode* root) {
  dagk::requireDenseNumeric(arg, "queryVars");
  const int32_t queryLength = dagk::numel32(arg, "queryVars");
  if (queryLength > dagk::kMaxQueryLength)
    dagk::failf("toolarge", "%d query variables given; at most %d are supported", queryLength,
                dagk::kMaxQueryLength);
  std::vector<int32_t> query(static_cast<size_t>(queryLength));
  for (int32_t i = 0; i < queryLength; ++i) {
    const double q = dagk::valueAt(arg, i);
    const int32_t v = dagk::truncInt32(q);
    if (v < 1 || v > root->nVary)
      dagk::failf("value", "query variable %s is not from 1 to %d, the tree's number of variables",
                  dagk::numberText(q).c_str(), root->nVary);
    query[i] = v - 1;
    if (i > 0 && query[i] == query[i - 1]) dagk::failf("value", "query variable %d is repeated", v);
    if (i > 0 && query[i] < query[i - 1])
      dagk::failf("value", "query variables must be increasing, but %d follows %d", v, query[i - 1] + 1);
  }
  return query;
}

// The arities must be the tree's: they size the walk's offsets and index its child arrays.
std::vector<int32_t> readArities(const mxArray* arg, const dagk::ADNode* root,
                                 const std::vector<int32_t>& query) {
  dagk::requireDenseNumeric(arg, "arities");
  const size_t n = mxGetNumberOfElements(arg);
  if (n < query.size())
    dagk::failf("size", "arities has %zu elements for %zu query variables", n, query.size());
  std::vector<int32_t> arities(query.size());
  for (size_t i = 0; i < query.size(); ++i) {
    const double a = dagk::valueAt(arg, i);
    arities[i] = dagk::truncInt32(a);
    const int32_t inTree = root->vary[query[i]]->nValues;
    if (arities[i] != inTree)
      dagk::failf("value", "arity %s given for query variable %d differs from its arity %d in the tree",
                  dagk::numberText(a).c_str(), query[i] + 1, inTree);
  }
  int32_t cells;
  if (!dagk::productInt32(arities.data(), arities.size(), &cells))
    dagk::fail("toolarge", "the table would have more than 2147483647 cells");
  return arities;
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 3, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_TABLE + 1, kUsage);
  const dagk::ADNode* root = dagk::treeFromHandle(prhs[IN_HANDLE]);
  const std::vector<int32_t> query = readQuery(prhs[IN_VARS], root);
  const std::vector<int32_t> arities = readArities(prhs[IN_ARITIES], root, query);

  // An empty query is a table of no dimensions: one cell, the record count.
  std::vector<mwSize> dims(arities.begin(), arities.end());
  if (dims.empty()) dims.push_back(1);
  if (dims.size() == 1) dims.push_back(1);
  plhs[OUT_TABLE] = mxCreateNumericArray(dims.size(), dims.data(), mxDOUBLE_CLASS, mxREAL);

  dagk::queryCounts(root, query.data(), arities.data(), static_cast<int32_t>(query.size()),
                    mxGetPr(plhs[OUT_TABLE]));
}
