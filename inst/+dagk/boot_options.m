## [own, learnArgs, arity, given, learn] = dagk.boot_options (caller, data, defaults, args)
## The options of a function that learns one graph per sample of the records (bootstrap,
## cross-validation): its own ones, named by the fields of defaults, and learn_dag's, which go on
## to learn_dag as given. Any other name is refused in the caller's name, listing the caller's
## options and learn_dag's.
##
## Every value is checked here, in the caller's name, by the one rule of its option
## (dagk.check_option; "folds" at most the number of records), and so is learn_dag's method
## table (dagk.method_options): an option that the method given does not use is refused with
## the caller's identifier, listing the caller's own options and the method's. The data are
## checked once here, and arity is that of the whole data (the "arity" option when given):
## learn_dag on a sample would otherwise take the sample's own largest values, and a value
## missing from one sample would change its scores. learnArgs holds neither "arity" nor the
## caller's own options; given is the struct of the own options given (for defaults that depend
## on others); learn is learn_dag's options as dagk.learn_options reads them, with learn.seeded
## true when learn_dag's method takes a seed (the caller passes one on only then).
function [own, learnArgs, arity, given, learn] = boot_options (caller, data, defaults, args)
  learnNames = {};
  for method = dagk.method_options ("learn_dag")
    learnNames = [learnNames, dagk.method_options("learn_dag", method{1})];
  endfor
  learnNames = unique (learnNames, "stable");
  ownNames = fieldnames (defaults)';
  every = defaults;
  for k = 1:numel (learnNames)
    if (! isfield (every, learnNames{k}))
      every.(learnNames{k}) = [];
    endif
  endfor
  [~, all] = dagk.parse_options (caller, every, args, 2);
  given = struct ();
  learnArgs = {};
  arityArgs = {};
  context = struct ("most", rows (data));
  for f = fieldnames (all)'
    name = f{1};
    if (isfield (defaults, name))
      given.(name) = dagk.check_option (caller, name, all.(name), context);
    elseif (strcmp (name, "arity"))
      arityArgs = {"arity", all.arity};
    else
      learnArgs(end+1:end+2) = {name, all.(name)};
    endif
  endfor
  own = defaults;
  for f = fieldnames (given)'
    own.(f{1}) = given.(f{1});
  endfor
  [~, learn, learnGiven] = dagk.learn_options (caller, data, learnNames, learnArgs{:},
                                               arityArgs{:});
  dagk.method_options ("learn_dag", learn.method, fieldnames (learnGiven)', caller, ownNames);
  arity = learn.arity;
  learn.seeded = any (strcmp ("seed", dagk.method_options ("learn_dag", learn.method)));
endfunction

%!test
%! d = struct ("folds", 10, "seed", 1);
%! [own, rest, arity, given] = dagk.boot_options ("cv_loglik", [1 2; 2 1; 1 1], d,
%!                                                {"Folds", 3, "score", "bic", "ARITY", [3 2]});
%! assert (own, struct ("folds", 3, "seed", 1));
%! assert (given, struct ("folds", 3));
%! assert (rest, {"score", "bic"});
%! assert (arity, [3 2]);
%! [~, ~, arity] = dagk.boot_options ("cv_loglik", [1 2; 2 1; 1 1], d, {});
%! assert (arity, [2 2]);
%!error <cv_loglik: options come in name, value pairs; 1 arguments follow the fixed ones> dagk.boot_options ("cv_loglik", [1 2], struct ("seed", 1), {"seed"})
%!error <cv_loglik: argument 4 must be an option name> dagk.boot_options ("cv_loglik", [1 2], struct ("seed", 1), {"seed", 1, 2, 3})
%!error <cv_loglik: seed must be a finite whole number, not 0.5> dagk.boot_options ("cv_loglik", [1 2], struct ("seed", 1), {"seed", 0.5})
%!error <cv_loglik: verbose must be true or false \(1 or 0\), not "no"> dagk.boot_options ("cv_loglik", [1 2], struct ("verbose", []), {"verbose", "no"})
%!error <cv_loglik: option "nope" does not exist; the options are: seed, arity, method, score,> dagk.boot_options ("cv_loglik", [1 2], struct ("seed", 1), {"nope", 1})
%!error <cv_loglik: option "restarts" is not used by the "exact" method; its options are: seed, arity, method,> dagk.boot_options ("cv_loglik", [1 2], struct ("seed", 1), {"method", "exact", "restarts", 1})
%!error <cv_loglik: data\(1,2\) is NaN> dagk.boot_options ("cv_loglik", [1 NaN], struct ("seed", 1), {})
