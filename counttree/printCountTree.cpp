// printCountTree: writes the structure of a count tree to the console.
#include "counttree/handlearg.h"
#include "counttree/print.h"
#include "host/mexhost.h"

namespace {

enum { IN_HANDLE };

void toConsole(void* /*context*/, const char* line) { mexPrintf("%s", line); }

}  // namespace

void mexFunction(int /*nlhs*/, mxArray* /*plhs*/[], int nrhs, const mxArray* prhs[]) {
  const dagk::ADNode* root = dagk::treeFromHandle(dagk::argOrNull(nrhs, prhs, IN_HANDLE));
  dagk::printTree(root, toConsole, nullptr);
}
