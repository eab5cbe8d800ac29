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

## The scripts' steps: one line each, the log shown only when a step fails; the apt-get line
## printed to a user who is not root installs no recommended extras.
%!function [status, out] = deps_script (body)
%!  top = getenv ("DAGK_SOURCE_DIR");
%!  script = sprintf ("DAGK_ROOT='%s'; . '%s/tools/deps.sh'; %s", top, top, body);
%!  file = [tempname() ".sh"];
%!  fid = fopen (file, "w");
%!  fputs (fid, script);
%!  fclose (fid);
%!  [status, out] = system (sprintf ("bash '%s' 2>&1", file));
%!  delete (file);
%!endfunction
%!test
%! log = tempname ();
%! [status, out] = deps_script (sprintf ("dagk_step '%s' 'a quiet step' echo hidden", log));
%! assert (status, 0);
%! assert (regexp (out, '^a quiet step \.\.\. done \(\d+ s\)\n$', "once"));
%! [status, out] = deps_script (sprintf ("dagk_step '%s' 'a failing step' sh -c 'echo why; exit 3'", log));
%! assert (status, 3);
%! assert (! isempty (strfind (out, "a failing step ... failed")));
%! assert (! isempty (strfind (out, "why")));
%! assert (! isempty (strfind (out, log)));
%! delete (log);
%! [status, out] = deps_script ("id () { echo 1000; }; dagk_ensure no-such-package-here");
%! assert (status != 0);
%! assert (! isempty (strfind (out, "apt-get update && apt-get install -y --no-install-recommends no-such-package-here")));

## A run's log goes under the build folder's logs/, and replaces the last run's only when the run
## ends: while a second run goes on, the first's log is still there to read.
%!test
%! dir = tempname ();
%! mkdir (dir);
%! [status, out] = deps_script (sprintf ("dagk_log '%s' job; echo first >\"$DAGK_LOG\"", dir));
%! assert (status, 0);
%! log = fullfile (dir, "logs", "job.log");
%! assert (fileread (log), "first\n");
%! [status, out] = deps_script (sprintf ("dagk_log '%s' job; echo second >\"$DAGK_LOG\"; cat '%s'; exit 4",
%!                                       dir, log));
%! assert (status, 4);
%! assert (out, "first\n");
%! assert (fileread (log), "second\n");
%! confirm_recursive_rmdir (false, "local");
%! rmdir (dir, "s");
