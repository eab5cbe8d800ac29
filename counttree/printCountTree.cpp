// printCountTree: writes the structure of a count tree to the console.
#include "counttree/args.h"
#include "counttree/print.h"
#include "host/mexhost.h"

namespace {

enum { IN_HANDLE };

constexpr const char* kNoHandle = "a count-tree handle from growCountTree is required";

void toConsole(void* /*context*/, const char* line) { mexPrintf("%s", line); }

}  // namespace

void mexFunction(int nlhs, mxArray* /*plhs*/[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 1, dagk::kAnyCount, kNoHandle);
  dagk::checkOutputs(nlhs, 0, "printCountTree prints the tree and returns nothing");
  const dagk::ADNode* root = dagk::treeFromHandle(prhs[IN_HANDLE]);
  dagk::printTree(root, toConsole, nullptr);
}
