## -*- texinfo -*-
## @deftypefn {} {@var{n} =} treeSlotCount ()
## Number of count trees that can exist side by side: the node pools growCountTree builds in.
##
## Inputs are ignored.  @var{n} is the double 5; valid pool numbers are 0 to @var{n} - 1.  No
## messages.
##
## @example
## for p = 0:treeSlotCount () - 1
##   h(p+1) = growCountTree (data, arities, p);
## endfor
## @end example
## @seealso{growCountTree}
## @end deftypefn
