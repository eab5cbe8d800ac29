## -*- texinfo -*-
## @deftypefn {} {@var{out} =} extendParentSets (@var{currentValidFamilies}, @var{newNode})
## Grow a list of parent sets by one node: the list, then the list with the node added.
##
## Each parent set is a 32-bit mask, bit b standing for 0-based node b.
## @var{currentValidFamilies} is an array of any shape holding k masks in column-major order.
## int32 and uint32 arrays are taken as the mask words themselves (int32 -1 is the mask with all
## 32 bits set); every other numeric or logical class is read by value, and each value must then
## be a whole number from 0 to 4294967295.  @var{newNode} is the bit number itself, 0-based,
## truncated toward zero; only its low five bits count (32 names bit 0).  Further inputs are
## ignored.
##
## The result @var{out} is a 1 x 2k uint32 row: the k masks unchanged, then each mask with the bit
## of @var{newNode} set.  A set that already holds the node appears twice.  Starting from
## @code{uint32 (0)} and adding the nodes 0, 1, 2, ... in turn lists every subset in increasing
## order of the masks.
##
## Messages: "usage: extendParentSets( currentValidFamilies, newNode)" with fewer than two
## inputs; a list of a class that is not numeric or logical, a sparse list, a value that is not a
## whole mask, an empty or non-numeric @var{newNode}, and a result longer than 2^31 - 1 are
## refused.
##
## @example
## extendParentSets (uint32 (0), 0)   # [0 1]
## extendParentSets ([0 1], 2)        # [0 1 4 5]
## @end example
## @seealso{graphFingerprint}
## @end deftypefn
