## The worked example from end to end, at a reduced size.
%!shared examples
%! examples = fullfile (getenv ("DAGK_SOURCE_DIR"), "examples");
%! addpath (examples);

%!test
%! opts = struct ("records", 1500, "quiet", true);
%! r = learn_structure_example (opts);
%! n = numel (r.net.names);
%! assert (r.arity, cellfun (@numel, r.net.states));
%! assert (size (r.data), [1500 n]);
%! assert (all (r.post(:) >= -1e-12 & r.post(:) <= 1 + 1e-12));
%! assert (all (r.post + r.post' <= 1 + 1e-9)(:));
%! assert (r.compareGreedy.recovered + r.compareGreedy.reversed >= 8);
%! assert (r.compareMajority.shd <= 6);
%! assert (r.exact.score >= r.greedy.score - 1e-9 * abs (r.greedy.score));
%! ## The same seed gives the same run.
%! again = learn_structure_example (opts);
%! assert (again.post, r.post);
%! assert (again.greedy.dag, r.greedy.dag);

## The printed report holds the graphs, the posteriors and the comparison.
%!test
%! out = evalc ("learn_structure_example (struct ('records', 800));");
%! for want = {"[4/4]", "True graph", "Learned graph", "Edge posteriors", "SHD", "exact best DAG", ...
%!             "greedy search", "posterior above 0.5"}
%!   assert (! isempty (strfind (out, want{1})), want{1});
%! endfor
