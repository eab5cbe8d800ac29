## -*- texinfo -*-
## @deftypefn {} {} printCountTree (@var{handle})
## Print the structure of a count tree to the console.
##
## @var{handle} comes from growCountTree.  One line per node, indented by one tab per level:
## "AD count nVariables " for a combination of conditions, "VARY mcv arity [var] " for a variable
## below it (its most common value, its arity and its 0-based number), and "NULL" for an empty
## child slot (the most common value's, or a value without records).  Nothing is returned.
##
## Messages: a missing, empty, non-numeric, forged or stale handle is refused.
##
## @example
## h = growCountTree ([1 1 1; 1 2 1; 2 2 2], [2 2 2]);
## printCountTree (h)    # 19 lines, starting "AD 3 3 "
## @end example
## @seealso{growCountTree, queryCountTree}
## @end deftypefn
