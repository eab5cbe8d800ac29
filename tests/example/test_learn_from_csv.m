## The CSV worked example from end to end at a reduced size: the files it writes, the learned
## network against the true one, and the records read back as sampled.
%!shared examples, folder, r
%! examples = fullfile (getenv ("DAGK_SOURCE_DIR"), "examples");
%! addpath (examples);
%! folder = tempname ();
%! r = learn_from_csv (struct ("records", 1500, "folder", folder, "quiet", true));

%!test
%! n = numel (r.truth.names);
%! assert (size (r.data), [1500 n]);
%! assert (r.names, r.truth.names);
%! ## The records read back are the sampled ones, coded by the rank of each state's name.
%! sampled = sample_bn (r.truth, 1500, 12);
%! for j = 1:n
%!   [~, rank] = ismember (r.truth.states{j}, r.levels{j});
%!   assert (r.data(:, j), rank(sampled(:, j))(:));
%! endfor
%! assert (r.method, "exact");
%! assert (r.compare.recovered + r.compare.reversed >= 18);
%! assert (r.compare.shd <= 16);
%! assert (nnz (r.post > 0.5 & ! r.truth.dag & ! r.truth.dag') <= 4);
%! assert (all (r.post(:) >= 0 & r.post(:) <= 1 + 1e-9));

%!test
%! for f = {"csv", "bif", "dot"}
%!   assert (isfile (r.files.(f{1})), f{1});
%! endfor
%! back = read_bif (r.files.bif);
%! assert (back.dag, r.dag);
%! assert (back.states, r.levels);
%! txt = fileread (r.files.dot);
%! assert (numel (regexp (txt, 'n\d+ -> n\d+', "match")), nnz (r.post > 0.5));
%! if (isempty (file_in_path (getenv ("PATH"), "gnuplot")))
%!   printf ("gnuplot is not installed: posteriors.png is not checked\n");
%! else
%!   fid = fopen (r.files.posteriors, "r");
%!   assert (fread (fid, 8, "uint8")', [137 80 78 71 13 10 26 10]);
%!   fclose (fid);
%! endif
%! if (isempty (file_in_path (getenv ("PATH"), "dot")))
%!   printf ("Graphviz dot is not installed: edges.png is not checked\n");
%! else
%!   img = imread (r.files.png);
%!   assert (rows (img) > 200 && columns (img) > 200);
%! endif

## The printed report names every stage and the comparison.
%!test
%! out = evalc ("learn_from_csv (struct ('records', 500, 'folder', folder));");
%! for want = {"[1/5]", "[5/5]", "records.csv", "posterior", "true edges recovered", "SHD"}
%!   assert (! isempty (strfind (out, want{1})), want{1});
%! endfor
%! confirm_recursive_rmdir (false, "local");
%! rmdir (folder, "s");
