## A pool block the host cannot supply: the console line, then a clean error, and the plug-in
## still builds afterwards. Each trial runs a child octave-cli under an address-space limit chosen
## so that the 800 MB child array of one huge arity is the first allocation to fail.

## The sanitizers reserve more address space than any such limit leaves, so a sanitized build
## cannot run this trial.
%!testif ; isempty (strfind (getenv ("LD_PRELOAD"), "asan"))
%! status = fileread ("/proc/self/status");
%! base = str2double (regexp (status, 'VmSize:\s*(\d+)', "tokens", "once"){1});  # KiB
%! mex = getenv ("DAGK_MEX_DIR");
%! script = ["addpath ('" mex "'); try, growCountTree (1, 1e8); disp ('built'); ", ...
%!           "catch err, disp (err.message); end_try_catch; ", ...
%!           "assert (queryCountTree (growCountTree ([1; 2; 2], 2), 1, 2), [1; 2]); disp ('ok');"];
%! failedInPool = false;
%! for extra = (0.9:0.35:2.3) * 2^20
%!   [~, out] = system (sprintf ("ulimit -v %d; octave-cli --norc --no-gui --quiet --eval \"%s\" 2>&1", ...
%!                               round (base + extra), script));
%!   assert (! isempty (strfind (out, "ok")), out);
%!   if (! isempty (strfind (out, "Failed to allocate memory\ngrowCountTree: the host could not supply a block for node pool 0")))
%!     failedInPool = true;
%!   endif
%! endfor
%! assert (failedInPool, "no limit made the pool block the failing allocation");

## Arities stop where a child array would no longer fit one pool request.
%!error <arity 268435455 of column 1 is not from 1 to 268435454> growCountTree (1, 268435455)

## The heap runs out in the middle of a build, wherever the limit puts it: in a pool block, in a
## scratch list of the builder or in the console line. The call still ends with the plug-in's
## message and the pool is emptied, so a build that needs the memory the partial tree held works
## afterwards. (test_pool_faults makes each of those failures happen on purpose.)
%!testif ; isempty (strfind (getenv ("LD_PRELOAD"), "asan"))
%! status = fileread ("/proc/self/status");
%! base = str2double (regexp (status, 'VmSize:\s*(\d+)', "tokens", "once"){1});  # KiB
%! mex = getenv ("DAGK_MEX_DIR");
%! ## Arities of 1e5 make every branching a block of 800 KB and two scratch lists of 400 KB:
%! ## the 30-column tree takes about 370 MB, the 10-column one about 45 MB.
%! script = ["addpath ('" mex "'); try, queryCountTree (); end_try_catch; ", ...
%!           "d = [ones(1, 30); 2 * ones(1, 30)]; ", ...
%!           "try, growCountTree (d, 1e5 * ones (1, 30), 1); disp ('built'); ", ...
%!           "catch err, disp (err.message); end_try_catch; ", ...
%!           "h = growCountTree (d(:, 1:10), 1e5 * ones (1, 10), 2); ", ...
%!           "assert (queryCountTree (h, 1, 1e5)(1:3), [1; 1; 0]); disp ('ok');"];
%! expected = "growCountTree: (the host could not supply a block for node pool 1|the host ran out of memory during the build; node pool 1 is left empty)";
%! for extra = (100:17:290) * 1024
%!   [~, out] = system (sprintf ("ulimit -v %d; octave-cli --norc --no-gui --quiet --eval \"%s\" 2>&1", ...
%!                               round (base + extra), script));
%!   assert (isempty (strfind (out, "built")), out);
%!   assert (! isempty (regexp (out, expected, "once")), out);
%!   assert (! isempty (strfind (out, "ok")), out);
%! endfor
