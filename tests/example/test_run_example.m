## The worked example from end to end, at a reduced size, and the sampler it rests on.
%!shared examples
%! examples = fullfile (getenv ("DAGK_SOURCE_DIR"), "examples");
%! addpath (examples);

%!test
%! opts = struct ("records", 1500, "quiet", true);
%! r = learn_structure_example (opts);
%! n = numel (r.net.arity);
%! assert (size (r.data), [1500 n]);
%! assert (all (r.post(:) >= -1e-12 & r.post(:) <= 1 + 1e-12));
%! assert (all (r.post + r.post' <= 1 + 1e-9)(:));
%! assert (r.compareGreedy.recovered + r.compareGreedy.reversed >= 8);
%! assert (r.compareMajority.shd <= 6);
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

## Forward sampling reproduces the tables: marginal of the root and one conditional.
%!test
%! net = example_network ();
%! data = sample_network (net, 40000, 1);
%! assert (all (data(:) >= 1) && all (data <= net.arity)(:));
%! assert (accumarray (data(:, 1), 1, [3 1]) / 40000, net.cpt{1}, 0.01);
%! winter = data(:, 1) == 1;
%! assert (accumarray (data(winter, 2), 1, [2 1]) / nnz (winter), net.cpt{2}(:, 1), 0.02);
%! assert (sample_network (net, 50, 3), sample_network (net, 50, 3));

%!assert (mask_popcount (uint32 ([0 1 6 255 2^31 2^32-1])), [0 1 2 8 1 32])
