## tools/bench finds each benchmark family by its entry bench/<family>/bench_<family>.m, a
## function whose first argument is the build folder; the shared timing helper times what it is
## given.

## Every folder of bench/ but data/ (the shared networks) is a family with its entry, and the
## runner lists exactly those.
%!test
%! top = getenv ("DAGK_SOURCE_DIR");
%! folders = dir (fullfile (top, "bench"));
%! folders = folders([folders.isdir] & ! ismember ({folders.name}, {".", "..", "data"}));
%! want = {};
%! problems = {};
%! for f = {folders.name}
%!   entry = fullfile (top, "bench", f{1}, ["bench_" f{1} ".m"]);
%!   want{end+1} = ["bench/" f{1} "/bench_" f{1} ".m"];
%!   if (! isfile (entry))
%!     problems{end+1} = sprintf ("bench/%s has no entry bench_%s.m", f{1}, f{1});
%!     continue;
%!   endif
%!   head = regexp (fileread (entry), '^\s*function\s+([^\n]*)', "tokens", "once", "lineanchors");
%!   if (isempty (head) || isempty (regexp (head{1}, ['^bench_' f{1} '\s*\(\s*\w+\s*(,[^)]*)?\)\s*$'], "once")))
%!     problems{end+1} = sprintf ("bench_%s.m is not a function bench_%s (build, ...)", f{1}, f{1});
%!   endif
%! endfor
%! [status, out] = system (sprintf ("'%s/tools/bench' --list", top));
%! assert (status == 0, "%s", out);
%! assert (strsplit (strtrim (out), "\n"), want);
%! assert (isempty (problems), strjoin (problems, "\n"));

%!function count_and_pause ()
%!  global bench_time_calls
%!  bench_time_calls++;
%!  pause (0.002);
%!endfunction

## bench_time: calls f once per timing, and gives its seconds.
%!test
%! addpath (fullfile (getenv ("DAGK_SOURCE_DIR"), "bench"));
%! global bench_time_calls
%! bench_time_calls = 0;
%! [t, all] = bench_time (@() count_and_pause (), 3);
%! assert (size (all), [1 3]);
%! assert (t, min (all));
%! calls = bench_time_calls;
%! clear -global bench_time_calls
%! assert (calls, 3);
%! assert (t >= 0.002 && t < 0.5, "%g s for a 2 ms pause", t);
