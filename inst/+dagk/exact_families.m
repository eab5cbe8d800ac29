## [child, parents, masks] = dagk.exact_families (caller, n, opts, mostNodes)
## Every family the exact learners weigh (dagk.parent_sets): for each node, each parent set of
## at most opts.max_parents nodes that holds all of its whitelisted parents and none of its
## blacklisted ones. Node by node, sets by size, and sets of one size in the order of nchoosek.
## child is m x 1; parents m x k node numbers (0: no parent); masks m x 1, bit j - 1 for parent j
## (asked only up to 30 nodes). mostNodes: the most variables the caller takes (default 30).
function [child, parents, masks] = exact_families (caller, n, opts, mostNodes)
  ## Masks of 32 bits, and tables of 2^(n-1) rows per node.
  kMostNodes = 30;
  if (nargin > 3)
    kMostNodes = mostNodes;
  endif
  if (n > kMostNodes)
    dagk.fail (caller, "too_many_variables",
               "%d variables are more than the %d that exact learning takes", n, kMostNodes);
  endif
  k = min (opts.max_parents, n - 1);
  ## A list beyond this many families would take minutes to score and gigabytes to hold.
  kMostFamilies = 2^25;
  [child, parents, total] = dagk.parent_sets (! opts.blacklist, opts.whitelist, k, 1:n,
                                              kMostFamilies);
  if (total > kMostFamilies)
    dagk.fail (caller, "too_many_families",
               "%d variables with max_parents %s give %d parent sets to score, more than %d; lower max_parents",
               n, dagk.value_text (opts.max_parents), total, kMostFamilies);
  endif
  ## Every node's sets take k columns, even where the lists leave none of them so many parents.
  parents(:, end + 1:max (k, 0)) = 0;
  if (nargout > 2)
    masks = sum ((parents > 0) .* 2 .^ max (parents - 1, 0), 2);
  endif
endfunction

## Every family of 3 nodes with at most 2 parents, in the listed order; then the constraints.
%!test
%! opts = struct ("max_parents", 2, "blacklist", false (3), "whitelist", false (3));
%! [child, parents, masks] = dagk.exact_families ("learn_dag", 3, opts);
%! assert (child', [1 1 1 1 2 2 2 2 3 3 3 3]);
%! assert (parents, [0 0; 2 0; 3 0; 2 3; 0 0; 1 0; 3 0; 1 3; 0 0; 1 0; 2 0; 1 2]);
%! assert (masks', [0 2 4 6 0 1 4 5 0 1 2 3]);
%! opts.whitelist(1, 3) = true;
%! opts.blacklist(2, 3) = true;
%! [child, parents] = dagk.exact_families ("learn_dag", 3, opts);
%! assert (parents(child == 3, :), [1 0]);
%! opts.max_parents = 0;
%! opts.whitelist(:) = false;
%! [child, parents] = dagk.exact_families ("learn_dag", 3, opts);
%! assert (child', 1:3);
%! assert (size (parents), [3 0]);

%!error <learn_dag: 31 variables are more than the 30 that exact learning takes> dagk.exact_families ("learn_dag", 31, struct ("max_parents", 3))
%!error <edge_posteriors: 30 variables with max_parents Inf give .* parent sets to score, more than 33554432> dagk.exact_families ("edge_posteriors", 30, struct ("max_parents", Inf, "blacklist", false (30), "whitelist", false (30)))
