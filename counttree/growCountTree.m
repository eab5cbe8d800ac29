## -*- texinfo -*-
## @deftypefn {} {@var{handle} =} growCountTree (@var{data}, @var{arities})
## @deftypefnx {} {@var{handle} =} growCountTree (@var{data}, @var{arities}, @var{pool})
## Build a count tree (an all-dimensions tree of record counts) over discrete data.
##
## @var{data} is an nRecords x nVariables matrix of any real numeric or logical class; every
## value is a whole number from 1 to the arity of its column.  @var{arities} holds at least one
## arity (1 or more, truncated toward zero) per column.  @var{pool} (default 0, truncated toward
## zero) picks one of the @code{treeSlotCount ()} node pools, 0 to 4, that the tree is built in;
## building into a pool again replaces the tree there and makes its old handle stale.
##
## The result @var{handle} is a 1x1 uint32 that queryCountTree and printCountTree take.  It names
## the tree until its pool is rebuilt or growCountTree is cleared (@code{clear growCountTree},
## @code{clear all}); after that those functions refuse it.
##
## Messages: "usage: growCountTree( data, arities, [MEMPOOL#])" with fewer than two inputs;
## "poolNo>=POOLNUM: increase POOLNUM, the number of memory pools in growCountTree" for a pool
## above 4; negative pools, non-numeric or sparse arguments, arities below 1, too few arities and
## data values that are not whole numbers from 1 to their column's arity (NaN included) are
## refused, all before the pool is touched.  When memory runs out during the build, the partial
## tree is released first; the console then shows "Failed to allocate memory" if it was a pool
## block that could not be had, and the call fails with the pool left empty and its old handle
## stale.  Ctrl-C ends a long build within milliseconds with "interrupted", the pool likewise
## left empty and its old handle stale.
##
## @example
## data = [1 1 1; 1 2 1; 2 2 2];
## h = growCountTree (data, [2 2 2]);
## queryCountTree (h, [1 2], [2 2])   # [1 1; 0 1]
## @end example
## @seealso{queryCountTree, printCountTree, treeSlotCount}
## @end deftypefn
