## [own, learnArgs, arity, given] = dagk.boot_options (caller, data, defaults, args)
## The options of a function that learns one graph per sample of the records (bootstrap,
## cross-validation): its own ones, named by the fields of defaults, and every other pair, which
## is learn_dag's and goes on to it as given (learn_dag checks those).
##
## The data are checked once here, and arity is that of the whole data (the "arity" option when
## given): learn_dag on a sample would otherwise take the sample's own largest values, and a value
## missing from one sample would change its scores. learnArgs holds neither "arity" nor the
## caller's own options; given is the struct of the own options given (for defaults that
## depend on others). The own options "seed" (a whole number) and "verbose" (true, false or
## [], the caller's default) are checked here when the caller has them.
function [own, learnArgs, arity, given] = boot_options (caller, data, defaults, args)
  if (mod (numel (args), 2) != 0)
    dagk.fail (caller, "odd_options",
               "options come in name, value pairs; %d arguments follow the data", numel (args));
  endif
  ownArgs = {};
  arityArgs = {};
  learnArgs = {};
  for k = 1:2:numel (args)
    name = args{k};
    if (! ischar (name) || ! isrow (name))
      dagk.fail (caller, "option_name", "argument %d must be an option name", k + 1);
    endif
    key = strrep (lower (name), "-", "_");
    if (isfield (defaults, key))
      ownArgs(end+1:end+2) = args(k:k+1);
    elseif (strcmp (key, "arity"))
      arityArgs = args(k:k+1);
    else
      learnArgs(end+1:end+2) = args(k:k+1);
    endif
  endfor
  [own, given] = dagk.parse_options (caller, defaults, ownArgs, 2);
  if (isfield (own, "seed"))
    v = own.seed;
    if (! (isnumeric (v) && isscalar (v) && isreal (v) && v == fix (v) && isfinite (v)))
      dagk.fail (caller, "seed", "seed must be a whole number");
    endif
    own.seed = double (v);
  endif
  if (isfield (own, "verbose"))
    v = own.verbose;
    if (! isempty (v) && ! ((islogical (v) || isnumeric (v)) && isscalar (v)))
      dagk.fail (caller, "verbose", "verbose must be true or false");
    endif
  endif
  [~, opts] = dagk.learn_options (caller, data, {"arity"}, arityArgs{:});
  arity = opts.arity;
endfunction

%!test
%! d = struct ("folds", 10, "seed", 1);
%! [own, rest, arity, given] = dagk.boot_options ("cv_loglik", [1 2; 2 1], d,
%!                                                {"Folds", 3, "score", "bic", "ARITY", [3 2]});
%! assert (own, struct ("folds", 3, "seed", 1));
%! assert (given, struct ("folds", 3));
%! assert (rest, {"score", "bic"});
%! assert (arity, [3 2]);
%! [~, ~, arity] = dagk.boot_options ("cv_loglik", [1 2; 2 1; 1 1], d, {});
%! assert (arity, [2 2]);
%!error <cv_loglik: options come in name, value pairs> dagk.boot_options ("cv_loglik", [1 2], struct ("seed", 1), {"seed"})
%!error <cv_loglik: argument 4 must be an option name> dagk.boot_options ("cv_loglik", [1 2], struct ("seed", 1), {"seed", 1, 2, 3})
%!error <cv_loglik: seed must be a whole number> dagk.boot_options ("cv_loglik", [1 2], struct ("seed", 1), {"seed", 0.5})
%!error <cv_loglik: verbose must be true or false> dagk.boot_options ("cv_loglik", [1 2], struct ("verbose", []), {"verbose", "no"})
%!error <cv_loglik: data\(1,2\) is NaN> dagk.boot_options ("cv_loglik", [1 NaN], struct ("seed", 1), {})
