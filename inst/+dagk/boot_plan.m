## [opts, group] = dagk.boot_plan (caller, data, learnArgs, arity, count)
## Whether count graphs, each learnt by learn_dag from a sample of the records with the options
## learnArgs, can be searched side by side (dagk.greedy_search ("samples", ...)), and in groups of
## how many.
##
## opts is the parsed learn_dag options when they can: hill climbing or tabu search, no
## restarts, only options the side-by-side search knows (checked here, in the caller's name);
## [] otherwise, and the options it does not know are left to learn_dag to take or refuse.
## group is as many samples as keep the stacked samples (one byte per value, and familyScores'
## four-byte codes of them) and the n x n x group arrays of the search within about half a
## gigabyte; one sample alone may go past it.
function [opts, group] = boot_plan (caller, data, learnArgs, arity, count)
  kStackBytes = 512e6;
  kSearchDoubles = 8e6;
  [N, n] = size (data);
  group = max (1, min ([count, floor(kStackBytes / (5 * N * n)), floor(kSearchDoubles / (n * n))]));
  known = {"method", "score", "ess", "max_parents", "blacklist", "whitelist", "start", ...
           "restarts", "perturb", "tabu_length", "tabu_steps"};
  opts = [];
  names = strrep (lower (learnArgs(1:2:end)), "-", "_");
  if (! all (ismember (names, known)))
    return;
  endif
  [~, parsed] = dagk.learn_options (caller, data, [known, {"arity"}], learnArgs{:},
                                    "arity", arity);
  if (any (strcmp (parsed.method, {"hill-climb", "tabu"})) && parsed.restarts == 0)
    opts = parsed;
  endif
endfunction

%!test
%! data = [1 2; 2 1; 1 1];
%! [opts, group] = dagk.boot_plan ("cv_loglik", data, {"method", "tabu"}, [2 2], 7);
%! assert ({opts.method, opts.arity, group}, {"tabu", [2 2], 7});
%! assert (dagk.boot_plan ("cv_loglik", data, {"restarts", 1}, [2 2], 7), []);
%! assert (dagk.boot_plan ("cv_loglik", data, {"method", "exact"}, [2 2], 7), []);
%! assert (dagk.boot_plan ("cv_loglik", data, {"an_option_to_come", 1}, [2 2], 7), []);
%! [~, group] = dagk.boot_plan ("cv_loglik", ones (1e6, 100), {}, ones (1, 100), 7);
%! assert (group, 1);
%!error <cv_loglik: score must be> dagk.boot_plan ("cv_loglik", [1 2; 2 1], {"score", "aic"}, [2 2], 3)
