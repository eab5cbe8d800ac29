## Every refusal of a plug-in carries the identifier dagkernels:<plug-in>:<reason>, by which a
## caller catches a kind of fault, beside the message "<plug-in>: ..."; asking for more outputs
## than a plug-in gives is one of them (nargout). The table gives, per
## family, refusals of each kind with the reason they must carry; every plug-in of the list, the
## ones without rows too, is also called with no arguments and with junk, and whatever of those
## it refuses must carry an identifier of that form.

%!function out = refusals ()
%!  ## Calls written without a blank before their parentheses: in a cell literal a blank splits
%!  ## a call into two elements.
%!  h = growCountTree([1 1; 1 2; 2 2], [2 2], 3);    # a pool no other row builds into
%!  T.CPT = sparse ((1:6)');
%!  T.sizes = [2 3];
%!  out = {
%!    "growCountTree",     @() growCountTree([1 2]),                              "nargin"
%!    "growCountTree",     @() growCountTree([1 3], [2 2]),                       "value"
%!    "growCountTree",     @() growCountTree([1 1], 2),                           "size"
%!    "growCountTree",     @() growCountTree(sparse([1 1]), [2 2]),               "sparse"
%!    "growCountTree",     @() growCountTree({1}, 2),                             "class"
%!    "queryCountTree",    @() queryCountTree(uint32(0), 1, 2),                   "handle"
%!    "queryCountTree",    @() queryCountTree(h, [2 1], [2 2]),                   "value"
%!    "printCountTree",    @() printCountTree(zeros(0, 1, "uint32")),              "handle"
%!    "printCountTree",    @() oneOutput(@printCountTree, h),                     "nargout"
%!    "pairLogSum",        @() pairLogSum([1 2], 1),                              "size"
%!    "pairLogSum",        @() twoOutputs(@pairLogSum, 1, 2),                     "nargout"
%!    "graphFingerprint",  @() threeOutputs(@graphFingerprint, zeros(2)),         "nargout"
%!    "vectorLogSum",      @() vectorLogSum([]),                                  "size"
%!    "vectorLogSum",      @() vectorLogSum(int8(1)),                             "class"
%!    "forwardOrderSums",  @() forwardOrderSums(zeros(3, 2)),                     "size"
%!    "combineOrderSums",  @() combineOrderSums(5, zeros(4, 1), zeros(4, 1)),     "value"
%!    "subsetTransform",   @() subsetTransform(zeros(3, 1), "sum", "subsets"),    "size"
%!    "subsetTransform",   @() subsetTransform(zeros(4, 1), "mean", "subsets"),   "option"
%!    "subsetTransform",   @() subsetTransform(complex(zeros(4, 1), 1), "sum", "subsets"), "complex"
%!    "subsetTransform",   @() twoOutputs(@subsetTransform, zeros(4, 1), "sum", "subsets"), "nargout"
%!    "orderPosteriors",   @() orderPosteriors(2, [1 3], [0 0], [0 0]),            "value"
%!    "orderPosteriors",   @() orderPosteriors(2, [1 1], [0 0], [0 0]),            "duplicate"
%!    "bestDag",           @() bestDag(2, [1 2], [2 1], [0 0]),                   "nodag"
%!    "graphToText",       @() graphToText(ones(2, 3)),                           "size"
%!    "textToGraph",       @() textToGraph(1, 2),                                 "class"
%!    "textToGraph",       @() textToGraph("", 3),                                "size"
%!    "loopIfAdded",       @() loopIfAdded(zeros(3), 4, 1),                       "value"
%!    "extendParentSets",  @() extendParentSets(-1, 2),                           "value"
%!    "logGammaFn",        @() twoOutputs(@logGammaFn, 1),                    "nargout"
%!    "logGammaFn",        @() logGammaFn(1, Inf),                                "value"
%!    "tupleToLinear",     @() tupleToLinear([2 2 2], [1 1]),                     "size"
%!    "tupleToLinear",     @() tupleToLinear(2 * ones(1, 31), ones(1, 31)),       "toolarge"
%!    "valueTally",        @() valueTally([1 2], 1),                              "value"
%!    "evidenceSlice",     @() evidenceSlice(1, 1, {}),                           "class"
%!    "evidenceSlice",     @() evidenceSlice(T, [1 2], {}),                       "value"
%!    "familyScores",      @() familyScores([1; 2], 2, 1, 0, "sum"),              "option"
%!    "familyScores",      @() familyScores([1; 3], 2, 1, 0, "k2"),               "value"
%!    "familyScores",      @() familyScores([1; 2], [2 2], 1, 0, "k2"),           "size"
%!    "familyScores",      @() familyScores([1; 2], 2, 1, 0, "bdeu", -1),         "value"
%!    "eliminateVariables", @() eliminateVariables({[0.5; 0.5]}, complex(0, 1), NaN, 1), "complex"
%!    "eliminateVariables", @() eliminateVariables({[0.5; 0.5]}, 0, complex(1, 1), 1), "complex"
%!    "orderMcmc",         @() orderMcmc(complex(!eye(2)), [1 2], [0 0], [0 0], 1, 10), "complex"
%!    "orderMcmc",         @() orderMcmc(!eye(2), [1 2], [0 0], complex([0 0], 1), 1, 10), "complex"
%!    "orderMcmc",         @() orderMcmc(!eye(2), [1 2], [0 0], [0 0], [1 2], 10),   "size"
%!    "orderMcmc",         @() orderMcmc(!eye(2), [1 2], [0 0], [0 0], 1, 10, 0, 1, [1 2]), "size"
%!    "orderMcmc",         @() orderMcmc(!eye(2), [1 2], [0 0], [0 0], 1, 10, 0, 1, 1, 0, NaN), "value"
%!  };
%!endfunction

%!function oneOutput (f, varargin)
%!  x = f (varargin{:});
%!endfunction

%!function twoOutputs (f, varargin)
%!  [~, ~] = f (varargin{:});
%!endfunction

%!function threeOutputs (f, varargin)
%!  [~, ~, ~] = f (varargin{:});
%!endfunction

%!function id = refusalId (f)
%!  id = "";
%!  try
%!    f ();
%!  catch err
%!    id = err.identifier;
%!  end_try_catch
%!endfunction

%!test
%! calls = refusals ();
%! problems = {};
%! for i = 1:rows (calls)
%!   want = sprintf ("dagkernels:%s:%s", calls{i, 1}, calls{i, 3});
%!   got = refusalId (calls{i, 2});
%!   if (! strcmp (got, want))
%!     problems{end+1} = sprintf ("%s: identifier \"%s\", wanted \"%s\"", func2str (calls{i, 2}), got, want);
%!   endif
%! endfor
%! assert (isempty (problems), strjoin (problems, "\n"));

%!test
%! problems = {};
%! junk = {{}, {"x", {}, -1, NaN, int8(3), [], struct()}};
%! for name = plugin_names ()
%!   for j = 1:numel (junk)
%!     args = junk{j};
%!     try
%!       feval (name{1}, args{:});
%!     catch err
%!       if (isempty (regexp (err.identifier, ["^dagkernels:" name{1} ":\\w+$"], "once")))
%!         problems{end+1} = sprintf ("%s with %d arguments: identifier \"%s\" (%s)", name{1}, ...
%!                                    numel (args), err.identifier, err.message);
%!       endif
%!     end_try_catch
%!   endfor
%! endfor
%! assert (isempty (problems), strjoin (problems, "\n"));

## The limit an arity message names is the one it applies.
%!error <arities\(1\) is 2147483648; an arity must be a whole number from 1 to 2147483647> familyScores ([1; 2], 2^31, 1, 0, "k2")
%!error <form must be "sum" or "max", not "Mean"> subsetTransform (zeros (4, 1), "Mean", "subsets")
%!assert (subsetTransform ([0; 1], "MAX", "Subsets"), [0; 1])
%!assert (familyScores ([1; 2], 2, 1, 0, "K2"), -log (6), 1e-12)
